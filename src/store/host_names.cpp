/*
 * Reads each device's host name out of configuration text by tracking block nesting, reports a
 * name that two devices would share, and copies the names from the text into dev_list, the current
 * host name and the prompt. text_host_name is the single scanner; the list, shared-name and
 * follow-text helpers all build on its answer, device by device.
 */
#include "store/host_names.h"

#include <cstddef>

#include "platform/text_util.h"
#include "store/config_text.h"

namespace trallis {

namespace {

// The host-name variable of a device block: "hostname" directly under the
// device's own "system" block.
constexpr std::size_t kSystemDepth = 1;
constexpr std::size_t kHostNameDepth = 2;

}  // namespace

std::string text_host_name(const std::vector<std::string>& lines, const std::string& device) {
    std::size_t depth = 0;
    bool in_device = false;
    // Only the own lines of "system", before its first child block, as the
    // statements read and write them.
    bool in_system = false;
    // Depth counts open blocks, and in_device is decided again at each top-level block. For
    // example, "dev1 {", "system {", "hostname r1;" reaches depth 2 with in_system set and returns
    // r1.
    for (const std::string& line : lines) {
        switch (line_kind(line)) {
        case LineKind::block:
            if (depth == 0) in_device = iequals(block_words(line), device);
            if (depth == kSystemDepth) in_system = in_device && iequals(block_words(line), "system");
            // A child block of system ends its own lines. When that block closes, depth is back at
            // 2 but in_system stays false, so a later hostname there is ignored.
            if (depth == kHostNameDepth) in_system = false;
            ++depth;
            break;
        case LineKind::end:
            if (depth > 0) --depth;
            if (depth <= kSystemDepth) in_system = false;
            // Once the device's own block has been read without a hostname, later device blocks
            // are not scanned.
            if (depth == 0 && in_device) return device;  // the device's block closed
            break;
        case LineKind::variable:
            if (in_system && depth == kHostNameDepth && variable_name(line) == "hostname") {
                const std::string name = variable_value(line);
                return name.empty() || name == "unassigned" ? device : name;
            }
            break;
        case LineKind::comment:
            break;
        }
    }
    return device;
}

std::vector<std::string> text_host_names(const std::vector<std::string>& lines,
                                         const std::vector<std::string>& devices) {
    std::vector<std::string> names;
    names.reserve(devices.size());
    for (const std::string& device : devices) names.push_back(text_host_name(lines, device));
    return names;
}

// Every pair is compared, so the first name (in order of i) that appears again later is the one
// returned.
std::string shared_host_name(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (!names[i].empty() && names[i] == names[j]) return names[i];
    return {};
}

std::vector<std::string> listed_devices(const Simulation& sim) {
    std::vector<std::string> devices;
    for (const auto& row : sim.network.dev_list)
        if (!row[0].empty()) devices.push_back(row[0]);
    return devices;
}

std::string shared_host_name_in(const Simulation& sim, const std::vector<std::string>& lines) {
    return shared_host_name(text_host_names(lines, listed_devices(sim)));
}

void host_names_follow_text(Simulation& sim) { host_names_follow_text(sim, candidate_lines(sim)); }

void host_names_follow_text(Simulation& sim, const std::vector<std::string>& lines) {
    for (auto& row : sim.network.dev_list) {
        if (row[0].empty()) continue;
        row[1] = text_host_name(lines, row[0]);
        // Every row takes its name from the text, but only the console's device updates its cached
        // host name and prompt, and only when the name changed.
        if (row[0] != sim.device.cur_devname || row[1] == sim.device.cur_hostname) continue;
        sim.device.cur_hostname = row[1];
        if (!sim.telnet.telnet_active) sim.prompt.set_prompt_host(row[1]);
    }
}

}  // namespace trallis
