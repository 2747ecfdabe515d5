// A router's "show configuration": its block of the committed configuration
// text in brace notation, with the routing-options and BGP blocks that only the
// tables hold.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace trallis {

struct Simulation;

// Appends the active router's configuration to `out`; nothing when the
// committed text has no block of the device.
void render_router_config(Simulation& sim, std::string& out);
// The routing-options block (autonomous system); empty without a non-zero AS.
std::string render_routing_options_config(Simulation& sim);
// The BGP block: groups, their types, peers and neighbours; never empty.
std::string render_bgp_config(Simulation& sim);

// Appends one line of the configuration text in brace notation: a line
// holding "Begin" loses every "begin" (any case) and gets "{"; else a line
// holding "End" has every "end" (any case) replaced by "}"; other lines stay.
void append_brace_line(std::string& out, std::string_view line);

// The opening of a device's "show configuration", appended to `out`: the
// version line, "global {" and every line of the device's committed block in
// brace notation, each on a line of its own. Nothing is appended when the
// committed text has no block of the device.
struct BracedConfig {
    bool found = false;   // the committed text has a block of the device
    bool closed = false;  // the block's closing line was found (its brace is not written)
    std::size_t block_bytes = 0;  // the size of the device's block in the text
};
// Sees each line of the block with its brace form, which it may add to.
using BracedLineHook = std::function<void(std::string_view line, std::string& converted)>;
// `reserve` is told the size of the device's block before anything is
// appended, so that the caller can make room for the whole output at once.
[[nodiscard]] BracedConfig braced_device_config(Simulation& sim, std::string& out,
                                                const BracedLineHook& each,
                                                const std::function<void(std::size_t)>& reserve);

}  // namespace trallis
