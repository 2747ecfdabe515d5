// The switching tables of the active device: VLANs with their members, the
// VLAN of every port, and the PoE ports.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// "show vlans": the Default row (ports in no VLAN), then one row per VLAN.
std::string show_vlans(Simulation& sim);
// "show ethernet-switching interfaces".
std::string ethernet_switching_interfaces(Simulation& sim);
// "show poe interface"; the refusal line on models without PoE.
std::string poe_interfaces(Simulation& sim);

}  // namespace trallis
