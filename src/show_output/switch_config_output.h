// A switch's "show configuration": its block of the committed configuration
// text in brace notation, the VLAN units before the management interface, and
// before the closing brace its VLANs and the spanning-tree, per-VLAN
// spanning-tree and PoE blocks.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// The active switch's configuration; empty when the committed text has no
// block of the device.
std::string render_switch_config(Simulation& sim);
// One "vlan" block per VLAN with a unit number; each line ends with a line end.
std::string render_vlan_units_config(Simulation& sim);
// One "vlans" block per VLAN; each line ends with a line end.
std::string render_vlans_config(Simulation& sim);

}  // namespace trallis
