// OSPF virtual links: configuring both ends joins the areas of the end that
// lacks the backbone to it.
#pragma once

#include <cstdint>
#include <string>

namespace trallis {

struct Simulation;

inline constexpr const char* kStubTransit = "Stub areas cannot act as transit areas";

// The active device configures a virtual link toward the router that owns
// the interface address `neighbor_id`, through `transit_area`. Refuses
// (false, message in cmd_output) a transit area that is a stub area on any
// device. The first end is remembered in sim.network.pending_virtual_links; the
// second completes the link.
[[nodiscard]] bool CreateVirtualLink(Simulation& sim, std::int64_t transit_area,
                                     const std::string& neighbor_id);

}  // namespace trallis
