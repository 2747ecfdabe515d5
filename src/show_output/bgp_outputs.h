// The BGP outputs of the active device: groups, peer summary and neighbour
// detail. Every configured neighbour is shown as established; only the stored
// values vary.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// "show bgp group".
std::string show_bgp_group(Simulation& sim);
// "show bgp summary".
std::string show_bgp_summary(Simulation& sim);
// "show bgp neighbor".
std::string show_bgp_neighbor(Simulation& sim);

}  // namespace trallis
