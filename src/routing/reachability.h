// Reaching a destination from the active device: ping and traceroute by the
// rule-aware path search, telnet by the plain one, and the switch of the
// active device with its login row when a telnet connects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "routing/rule_search.h"
#include "store/committed_network.h"

namespace trallis {

struct Simulation;

// The addresses of a device (its device name, compared without regard to
// case), in table order; disabled interfaces included, markers left out.
[[nodiscard]] std::vector<std::string> find_host_ips(const CommittedNetwork& network,
                                                     std::string_view dev_name);

// `address` is held by an enabled interface of the active device.
[[nodiscard]] bool own_address(const Simulation& sim, const CommittedNetwork& network,
                               std::string_view address);

// dest_address can be reached from the active device.
[[nodiscard]] bool route_ping(const Simulation& sim, const SearchTables& tables);

// Sets dest_address to `ip_add`; when it can be reached, leaves the trace in
// cmd_output and returns true (cmd_output is untouched otherwise).
[[nodiscard]] bool route_trace(Simulation& sim, const SearchTables& tables,
                               const std::string& ip_add);

// dest_address can be reached over the cabling alone; when it can, the far
// device has become the active device (`telneted_dev` is the typed target).
[[nodiscard]] bool route_telnet(Simulation& sim, const CommittedNetwork& network,
                                const std::string& telneted_dev);

// Makes the device that holds dest_address (or that carries the typed host
// name) the active device, in operational mode with its kind and model, and
// records the login in userlogin_info. The device left is the telnet origin.
void resolve_telneted_device(Simulation& sim, const CommittedNetwork& network,
                             const std::string& telnet_dev_name);

}  // namespace trallis
