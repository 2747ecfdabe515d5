// Whether a database holds the tables and columns that a schema text creates.
#pragma once

#include <string>

#include "platform/database.h"

namespace trallis {

// "" when every table that `schema_sql` creates is in `db` with the same
// columns in the same order; otherwise the first table that is missing or
// differs. Reads `db` only.
std::string schema_mismatch(Database& db, const std::string& schema_sql);

}  // namespace trallis
