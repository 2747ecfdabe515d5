// The path search of ping, traceroute and telnet: a depth-first search over
// the committed network, from the addresses of the active device, across
// cables whose ends are addressed, in one subnet and whose far end is
// enabled, until the destination address is met. It stops at the first path
// found: the start address, then per cable its near and far addresses.
//
// One skeleton serves both searches. The plain search (telnet) judges hops
// by the cabling alone; the rule-aware search (ping, traceroute) adds, per
// start address, the rule that the start interface's routing mark chooses.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/committed_network.h"

namespace trallis {

using Path = std::vector<std::string>;

// What a routing protocol adds to the link tests on every path from one
// start address. An empty function allows everything.
struct HopRule {
    // May the hop leave through interface `near` to its far end?
    std::function<bool(const InterfaceRow& near)> hop;
    // At the device reached over `hop_row`'s cable, may the packet go on to
    // interface `other` of that device (as a way out or as the destination)?
    std::function<bool(const InterfaceRow& hop_row, const InterfaceRow& other)> transit;
};

struct SearchOptions {
    // A start interface must be enabled (the rule-aware search); the plain
    // search starts from a disabled interface too.
    bool enabled_starts_only = false;
    // The rule of the paths from a start interface, by its row.
    std::function<HopRule(const InterfaceRow& start)> rule_of_start;
};

// The first path from device `from_device` (exact name) to `destination`.
[[nodiscard]] std::optional<Path> search_path(const CommittedNetwork& network,
                                              std::string_view from_device,
                                              std::string_view destination,
                                              const SearchOptions& options);

// The plain search: no routing rule.
[[nodiscard]] std::optional<Path> path_find(const CommittedNetwork& network,
                                            std::string_view from_device,
                                            std::string_view destination);

// Link test: the cable of the interface holding `address` joins two ends of
// one subnet, each masked with its own prefix length.
[[nodiscard]] bool route_subnetcal(const CommittedNetwork& network, std::string_view address);
// The interface holding `address` is enabled (false when none holds it).
[[nodiscard]] bool interfaceup_check(const CommittedNetwork& network, std::string_view address);

}  // namespace trallis
