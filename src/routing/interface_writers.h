// Writers of the candidate interface and static-route tables: an interface's
// address, its disabling, and static routes.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

inline constexpr const char* kAddressInUse =
    "This Address has already been assigned,please Choose another address";
inline constexpr const char* kNoSuchUnit =
    "This logical unit doesn't exist on the interface, give unit 0";

// Gives `interface` of the active device the address `address_prefix`
// ("a.b.c.d/p") on logical unit `unit`, and records it on the far ends of its
// cable. Refuses (false, message in cmd_output, nothing changed) an address
// that another interface holds in the candidate table, and a unit that the
// interface's configuration text has no block for. The routed VLAN interface
// "vlan" keeps its addresses per VLAN unit, which the switch's writer stores.
[[nodiscard]] bool ip_add(Simulation& sim, const std::string& interface,
                          const std::string& address_prefix, const std::string& unit);

// `statement` is "interfaces <if> disable": clears int_status of the
// interface's candidate row.
void int_det_mod(Simulation& sim, const std::string& statement);

// Adds a candidate static route "d/p" via `nexthop` (no test for a repeat).
void staticroute_add(Simulation& sim, const std::string& destination, const std::string& nexthop);

}  // namespace trallis
