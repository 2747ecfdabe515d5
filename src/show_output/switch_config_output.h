// A switch's "show configuration": its block of the committed configuration
// text in brace notation, the VLAN units before the management interface, and
// before the closing brace its VLANs and the spanning-tree, per-VLAN
// spanning-tree and PoE blocks.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// Appends the active switch's configuration to `out`, room for the whole of
// it made at once; nothing when the committed text has no block of the
// device.
void render_switch_config(Simulation& sim, std::string& out);
// Appends one "vlan" block per VLAN with a unit number; each line ends with a
// line end.
void append_vlan_units_config(Simulation& sim, std::string& out);
// Appends one "vlans" block per VLAN; each line ends with a line end.
void append_vlans_config(Simulation& sim, std::string& out);

}  // namespace trallis
