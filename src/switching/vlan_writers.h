// The VLAN statements of a switch, written into the candidate VLAN tables:
//   set vlans NAME {vlan-id|description|l3-interface|mac-table-aging-time|
//                   primary-vlan|vlan-range} VALUE
//   set interfaces IF unit U family ethernet-switching vlan members NAME
//   set interfaces IF unit U family ethernet-switching port-mode MODE
//   set interfaces vlan unit N family inet address A/P
// Each reads the words of the accepted statement from cmd_words (position 0
// is the word after the verb) and works on the active device's rows only.
// The value checks have refused bad values before, so none reports anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trallis {

struct Simulation;

// One setting of a VLAN (words 1 name, 2 keyword, 3 value); creates the VLAN
// when the device has none of that name. A vlan-id gives the VLAN its VSTP
// rows, or moves them to the new id.
void set_vlan_parameter(Simulation& sim);
// A port's VLAN (word 1 the port, words 6 "vlan", 8 the VLAN) or the
// device's port mode (words 6 "port-mode", 7 the mode).
void set_vlan_interface_member(Simulation& sim);
// The unit and address of the VLAN interface (word 1 "vlan", 3 the unit, the
// id of a VLAN of the device; 6 "address", 7 the address with its prefix).
void set_vlan_unit_address(Simulation& sim);
// The candidate VSTP rows of the device's VLAN whose id is `vlan_id`: the
// rows of `previous_id` take the new id when there are some, else one row is
// added to vstp_details_temp and one to vstp_interfacedet_temp.
void create_vstp_vlan_instance(Simulation& sim, std::int64_t vlan_id,
                               std::optional<std::int64_t> previous_id);

}  // namespace trallis
