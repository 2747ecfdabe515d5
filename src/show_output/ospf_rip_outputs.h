// The routing-protocol tables of the active device: OSPF interfaces,
// neighbours and link-state database, and RIP neighbours.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// "show ospf interface".
std::string ospf_interfaces(Simulation& sim);
// "show ospf neighbor".
std::string ospf_neighbors(Simulation& sim);
// "show ospf database".
std::string ospf_database(Simulation& sim);
// "show rip neighbor".
std::string rip_neighbors(Simulation& sim);

// The router ID the neighbour table shows for the far device of an OSPF
// address: of the far device's addresses, the one whose four parts joined
// without dots are greatest as text. Empty when the address is on no OSPF
// interface.
std::string ospf_neighbor_id(Simulation& sim, const std::string& neighbor_address);

}  // namespace trallis
