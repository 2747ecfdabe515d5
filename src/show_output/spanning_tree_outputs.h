// "show spanning-tree interface" in its forms: the port table (plain or
// brief), the detail records, one named port, and the table of one VLAN. The
// tree itself is computed by the switching features into tempstp/tempvstp.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// Recomputes the common tree, then lists the active switch's tree ports and
// its other cabled ports (blocked).
std::string spanning_tree_table(Simulation& sim);
std::string spanning_tree_detail(Simulation& sim);
// The header and the row of one port, from the last computation.
std::string spanning_tree_one_interface(Simulation& sim, const std::string& port);
// VLAN 1: the common tree under the VLAN title; any other VLAN: its own tree.
std::string spanning_tree_vlan(Simulation& sim, const std::string& vlan_word);

}  // namespace trallis
