// Existence tests on the active device's candidate VLAN rows
// (vlan_details_temp, the rows whose dev_ref is the device's dev_num).
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// A VLAN with this id (the value as a whole number; any other text finds none).
bool vlan_id_exists(Simulation& sim, const std::string& value);
// Any VLAN at all.
bool device_has_vlans(Simulation& sim);
// A VLAN whose unit (logical_interface_number) is this number; 0 is no unit.
bool vlan_unit_exists(Simulation& sim, const std::string& value);
// A VLAN of this name, compared without regard to case.
bool vlan_name_exists(Simulation& sim, const std::string& value);

}  // namespace trallis
