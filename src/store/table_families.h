// The configuration table families and the device tables that key them.
//
// A family is a set of tables with identical columns in identical order:
// `_temp` (candidate), `_pmt` (committed), `_roll` (rollback) and, for a
// family with defaults, `_def` (the default lab's rows). kTableFamilies is the
// one list of them, with the part each plays in commit, rollback, loads,
// saves, exports and the database builder's checks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>

#include "platform/database.h"
#include "simulation/device_lookup.h"

namespace trallis {

struct Simulation;

// What a family takes part in besides commit, which copies every family
// (_pmt into _roll, then _temp into _pmt). Flags of TableFamily::roles.
enum FamilyRole : unsigned {
    // A saved configuration holds its rows (Save Config the committed ones,
    // `save` the candidate's) in the order of the family table, and a load
    // sets its candidate from them.
    kSaved = 1u << 0,
    // The switches' VLAN and spanning-tree settings: saved after the kSaved
    // families (dumps written before they were saved lack them, and such a
    // load leaves them empty), and dropped with the network before a load.
    kSwitchSettings = 1u << 1,
    // Rollback restores its candidate from the rollback member.
    kRolledBack = 1u << 2,
    // The designer's export writes the section of its committed member.
    kExported = 1u << 3,
    // It has a `_def` member, the default lab's rows, which the opening copies
    // into the candidate and the committed member; clearing the
    // configuration tables leaves it alone.
    kDefaults = 1u << 4,
};

struct TableFamily {
    std::string_view name;
    unsigned roles = 0;
    std::string_view yes_no_column;  // its column written "True"/"False" in dumps, if any

    [[nodiscard]] constexpr bool has(FamilyRole role) const { return (roles & role) != 0; }
};

// The families, in the order of a saved configuration's sections.
inline constexpr std::array<TableFamily, 19> kTableFamilies = {{
    {"static_routes", kSaved | kRolledBack | kExported, "route_active"},
    {"interface_details", kSaved | kRolledBack | kExported | kDefaults, "int_status"},
    {"from_matchconditions", kSaved | kRolledBack | kExported, ""},
    {"to_matchconditions", kSaved | kRolledBack | kExported, ""},
    {"then_actions", kSaved | kRolledBack | kExported, ""},
    {"gropus", kSaved | kRolledBack | kExported, ""},
    {"neighbors", kSaved | kRolledBack | kExported, ""},
    {"area", kSaved | kRolledBack | kExported, "con_to_backbone"},
    {"ospf_interfaces", kSaved | kRolledBack | kExported, ""},
    {"ospf_neighbors", kSaved | kRolledBack | kExported, ""},
    {"poe_details", kSaved | kRolledBack | kExported, "int_status"},
    {"BGP_details", kSaved | kRolledBack, ""},
    {"BGP_negdetails", kSaved | kRolledBack, ""},
    {"vlan_details", kSwitchSettings | kRolledBack, ""},
    {"vlan_interfacedet", kSwitchSettings | kRolledBack, ""},
    {"stp_details", kSwitchSettings | kRolledBack, "stp_status"},
    {"stp_interfacedet", kSwitchSettings | kRolledBack, "norootport"},
    {"vstp_details", kSwitchSettings | kRolledBack, ""},
    {"vstp_interfacedet", kSwitchSettings | kRolledBack, "int_status"},
}};

// The families' names, in the table's order.
inline constexpr std::array<std::string_view, kTableFamilies.size()> kFamilies = [] {
    std::array<std::string_view, kTableFamilies.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kTableFamilies[i].name;
    return names;
}();

// The suffixes of a family's members: _temp, _pmt, _roll and, with
// defaults, _def.
[[nodiscard]] std::span<const std::string_view> member_suffixes(const TableFamily& family);

// True when `table` is one of our own family members or single tables; every
// table name that reaches SQL text passes this check first.
bool is_known_table(std::string_view table);

// Family member name: family + "_temp" and so on.
std::string member(std::string_view family, std::string_view suffix);

// The next row number of a table with an "index" column: the largest index of
// the whole table (every device) plus one, 1 when empty.
std::int64_t next_index(Database& db, std::string_view table);

// Sets the device names and the members of the families with defaults to
// the default lab's rows, in one transaction; the designer's host names go.
void reset_to_default_network(Database& db);
// Empties the _temp and _pmt members of every family without defaults,
// userlogin_info, devmodel_info and the spanning-tree work tables, in one
// transaction.
void clear_configuration_tables(Database& db);
// Gives the default lab's devices their model rows (devmodel_info) from
// Device_def, so that its saves carry them as every other network's do.
void give_default_models(Database& db);
// The model of a router whose model no table names: that of the opening
// network's first router in Device_def. Throws DatabaseError when Device_def
// has no router.
[[nodiscard]] std::string default_router_model(Database& db);
// Empties the spanning-tree work tables (tempstp, tempvstp), which hold the
// trees of the network they were computed for.
void clear_spanning_tree_tables(Database& db);
// Empties the candidate and committed members of the switch settings' families
// (VLAN, STP, VSTP) and clears the PoE settings that are kept in the
// simulation.
void clear_stp_vlan_tables(Simulation& sim);

// Makes the committed rows of every family the rollback copy as well, so
// that no rollback row of a network before remains. Joins the caller's
// transaction.
void set_rollback_rows_to_committed(Database& db);

// Empties a table (from our own lists only).
void empty_table(Database& db, std::string_view table);
// Replaces all rows of `to` with the rows of `from` (equal layouts).
void copy_table(Database& db, std::string_view from, std::string_view to);

}  // namespace trallis
