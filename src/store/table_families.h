// The configuration table families and the device tables that key them.
//
// A family is a set of tables with identical columns in identical order:
// `_temp` (candidate), `_pmt` (committed), `_roll` (rollback) and, for
// interface_details only, `_def` (defaults of the default lab).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/database.h"
#include "simulation/device_lookup.h"

namespace trallis {

struct Simulation;

// The nineteen families in the order in which commit processes them.
inline constexpr std::array<std::string_view, 19> kFamilies = {
    "interface_details", "static_routes",   "from_matchconditions", "to_matchconditions",
    "then_actions",      "gropus",          "neighbors",            "area",
    "ospf_interfaces",   "ospf_neighbors",  "vlan_details",         "vlan_interfacedet",
    "poe_details",       "stp_details",     "stp_interfacedet",     "vstp_details",
    "vstp_interfacedet", "BGP_details",     "BGP_negdetails"};

// True when `table` is one of our own family members or single tables; every
// table name that reaches SQL text passes this check first.
bool is_known_table(std::string_view table);

// Family member name: family + "_temp" and so on.
std::string member(std::string_view family, std::string_view suffix);

// The next row number of a table with an "index" column: the largest index of
// the whole table (every device) plus one, 1 when empty.
std::int64_t next_index(Database& db, std::string_view table);

// Empties the _temp and _pmt members of every family but interface_details,
// userlogin_info, devmodel_info and the spanning-tree work tables, in one
// transaction.
void clear_configuration_tables(Database& db);
// Empties the spanning-tree work tables (tempstp, tempvstp), which hold the
// trees of the network they were computed for.
void clear_spanning_tree_tables(Database& db);
// Empties the VLAN, STP and VSTP candidate and committed tables and clears the
// PoE settings that are kept in the simulation.
void clear_stp_vlan_tables(Simulation& sim);

// Empties a table (from our own lists only).
void empty_table(Database& db, std::string_view table);
// Replaces all rows of `to` with the rows of `from` (equal layouts).
void copy_table(Database& db, std::string_view from, std::string_view to);

}  // namespace trallis
