/*
 * Checks a database against a schema script by building the expected tables in a fresh in-memory
 * database and comparing each of them, in name order, with the given database's columns. It
 * returns words for the first difference, or empty when all match; tables only the given database
 * has are not looked at.
 */
#include "platform/schema_check.h"

#include <vector>

namespace trallis {

namespace {

// Sorted names of the tables, leaving out SQLite's own sqlite_ tables; the underscore is escaped
// because LIKE would otherwise take it for any one character.
std::vector<std::string> table_names(Database& db) {
    std::vector<std::string> names;
    for (const DbRow& r : db.query("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))
        names.push_back(r.text(std::size_t{0}));
    return names;
}

}  // namespace

std::string schema_mismatch(Database& db, const std::string& schema_sql) {
    auto expected = Database::open_or_create(":memory:");
    expected->exec_script(schema_sql);
    for (const std::string& table : table_names(*expected)) {
        const auto have = db.table_columns(table);
        // A table with no columns reported is taken as missing.
        if (have.empty()) return "table " + table + " is missing";
        if (have != expected->table_columns(table)) return "table " + table + " has other columns";
    }
    return {};
}

}  // namespace trallis
