// A router's "show configuration": its block of the committed configuration
// text in brace notation, with the routing-options and BGP blocks that only the
// tables hold.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace trallis {

struct Simulation;

// The active router's configuration; empty when the committed text has no
// block of the device.
std::string render_router_config(Simulation& sim);
// The routing-options block (autonomous system); empty without a non-zero AS.
std::string render_routing_options_config(Simulation& sim);
// The BGP block: groups, their types, peers and neighbours; never empty.
std::string render_bgp_config(Simulation& sim);

// One line of the configuration text in brace notation: a line holding
// "Begin" loses every "begin" (any case) and gets "{"; else a line holding
// "End" has every "end" (any case) replaced by "}"; other lines stay.
std::string brace_line(const std::string& line);

// The lines of a device's block after its "Begin" line up to, not including,
// its closing "End" line (none when the block is missing); `closed` tells
// whether the closing line was found.
std::vector<std::string> device_block_lines(const std::vector<std::string>& text,
                                            const std::string& device, bool& found, bool& closed);

// The opening of a device's "show configuration": the version line, "global {"
// and every line of the device's committed block in brace notation, each on a
// line of its own. `found` is false (and the text empty) when the committed
// text has no block of the device; `closed` tells whether the block's closing
// line was found (its brace is not in the text).
struct BracedConfig {
    bool found = false;
    bool closed = false;
    std::string text;
};
// Sees each line of the block with its brace form, which it may add to.
using BracedLineHook = std::function<void(const std::string& line, std::string& converted)>;
[[nodiscard]] BracedConfig braced_device_config(Simulation& sim, const BracedLineHook& each);

}  // namespace trallis
