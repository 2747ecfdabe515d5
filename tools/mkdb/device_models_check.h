// Build-time checks of the designer's reference rows: every palette model has
// its devicetemplate and Device_Models rows (same number), every slot row one
// Media_Info row, and no model more than six module slots.
#pragma once

#include <string>
#include <vector>

#include "platform/database.h"

namespace trallis::mkdb {

std::vector<std::string> check_device_models(Database& db, const std::string& file);

}  // namespace trallis::mkdb
