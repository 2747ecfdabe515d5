/*
 * Answers yes-or-no questions about the active device's VLAN rows by running single-row SELECT
 * queries, where a row found means true. Numeric inputs go through whole_number first, so text
 * that is not a digit string, or one too large for a signed 64-bit value, finds nothing without
 * querying.
 */
#include "grammar/vlan_queries.h"

#include <cstdint>
#include <optional>

#include "grammar/value_checks.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

bool vlan_id_exists(Simulation& sim, const std::string& value) {
    auto id = whole_number(value);
    if (!id) return false;
    return sim.db
        .query_one("SELECT 1 FROM vlan_details_temp WHERE vlan_id = ? AND dev_ref = ?", *id,
                   current_device_number(sim))
        .has_value();
}

bool device_has_vlans(Simulation& sim) {
    return sim.db
        .query_one("SELECT 1 FROM vlan_details_temp WHERE dev_ref = ?", current_device_number(sim))
        .has_value();
}

bool vlan_unit_exists(Simulation& sim, const std::string& value) {
    auto unit = whole_number(value);
    // A unit of 0 is refused before the query, so a row with unit 0 is never matched.
    if (!unit || *unit == 0) return false;
    return sim.db
        .query_one(
            "SELECT 1 FROM vlan_details_temp WHERE logical_interface_number = ? AND dev_ref = ?",
            *unit, current_device_number(sim))
        .has_value();
}

bool vlan_name_exists(Simulation& sim, const std::string& value) {
    // The name is passed as a bound parameter; COLLATE NOCASE makes the database compare it
    // without case.
    return sim.db
        .query_one(
            "SELECT 1 FROM vlan_details_temp WHERE vlan_name = ? COLLATE NOCASE AND dev_ref = ?",
            value, current_device_number(sim))
        .has_value();
}

}  // namespace trallis
