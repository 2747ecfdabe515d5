/*
 * Checks a whole configuration text in one pass, tracking Begin/End depth and recording each
 * top-level block's words, then matches those blocks against the device list. Returns the first
 * problem as text, or "" when none.
 */
#include "store/config_text_shape.h"

#include <algorithm>

#include "platform/text_util.h"
#include "store/config_text.h"

namespace trallis {

namespace {

std::string at_line(std::size_t n, const std::string& what) {
    return "line " + std::to_string(n + 1) + ": " + what;
}

}  // namespace

std::string config_text_fault(const std::vector<std::string>& lines,
                              const std::vector<std::string>& devices) {
    std::vector<std::string> blocks;  // the device blocks in their order
    int depth = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.find('\0') != std::string::npos) return at_line(n, "a NUL byte");
        if (line.find_first_not_of(" \t") == std::string::npos) continue;  // blank
        const LineKind kind = line_kind(line);
        // An End at depth 0 also fails here, so depth never goes negative. "  Begin r1" passes,
        // but "x Begin r1" does not.
        if (depth == 0) {
            // Between device blocks only a device's own Begin line may stand.
            if (kind != LineKind::block || trim(line) != "Begin " + block_words(line))
                return at_line(n, "outside a device block");
            blocks.push_back(block_words(line));
        }
        if (kind == LineKind::block) ++depth;
        if (kind == LineKind::end) --depth;
    }
    if (depth != 0) return "a block without its End";
    for (const auto& device : devices)
        if (std::count(blocks.begin(), blocks.end(), device) != 1)
            return "not one block for device " + device;
    // Each listed device was counted once above, so a larger total means an extra block: blocks
    // {r1, r2, r3} for devices {r1, r2} fail here.
    if (blocks.size() != devices.size()) return "a block for a device not in the network";
    return {};
}

}  // namespace trallis
