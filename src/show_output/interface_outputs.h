// The interfaces of the active device: the one-line table, the two-line
// listing, a router interface's detail by its type and a switch port's detail.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// "show interfaces terse".
std::string interfaces_terse(Simulation& sim);
// "show interfaces brief".
std::string interfaces_brief(Simulation& sim);
// "show interfaces NAME" on a router: the fixed text of the name's type.
std::string router_interface_detail(Simulation& sim, const std::string& name);
// "show interfaces NAME" on a switch: the port's address and the switch's MAC
// address filled into show_switch_interface.
std::string switch_interface_detail(Simulation& sim, const std::string& name);
// The fixed detail text of a switch port.
std::string show_switch_interface(const std::string& name, const std::string& current_address,
                                  const std::string& hardware_address);

}  // namespace trallis
