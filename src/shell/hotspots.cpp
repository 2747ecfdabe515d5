/*
 * Parses the hot-spot lines that follow the marker in a network's table dump. read_hotspots walks
 * those lines once, keeping one HotSpot whose fields each keyed line overwrites and a count of
 * recognised keywords, and stores a copy each time the count reaches five. hotspot_device scans
 * the same lines for the device name of one group. Both split each line with hotspot_line and
 * start from after_marker, so nothing before the marker is read.
 */
#include "shell/hotspots.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/text_util.h"

namespace trallis {

namespace {

constexpr std::string_view kImageName = "Image Name";

struct HotSpotLine {
    std::string_view key;
    std::string value;
};

// Key and value of a line; none for a line without ":".
std::optional<HotSpotLine> hotspot_line(std::string_view line) {
    // The key is left untrimmed, so a key such as "Image Name0 " with trailing blanks still
    // matches by containment.
    const auto pieces = split(line, ':');
    if (pieces.size() < 2) return std::nullopt;
    return HotSpotLine{pieces[0], trim_blanks(pieces[1])};
}

int whole_number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // The value arrives trimmed; "600px", an empty value and an out-of-range number all give 0,
    // while "-5" gives -5.
    return ec == std::errc() && p == end ? value : 0;
}

bool contains(std::string_view key, std::string_view word) {
    return key.find(word) != std::string_view::npos;
}

// The lines after the marker (none when the marker is missing).
std::vector<std::string>::const_iterator after_marker(const std::vector<std::string>& lines) {
    // Only the first marker counts; a second marker line later on is read as an ordinary line
    // without ":".
    auto it = std::find(lines.begin(), lines.end(), kHotSpotMarker);
    return it == lines.end() ? it : it + 1;
}

// Whether the key holds "Image Name" followed by exactly this number (so
// "Image Name1" does not answer for hot spot 10).
bool names_hotspot(std::string_view key, int number) {
    // Example for number 1: in key "Image Name10" the match ends before '0', a digit, so it is
    // skipped; in "Image Name1 " the next character is a blank, so it answers.
    const std::string wanted = std::string(kImageName) + std::to_string(number);
    for (std::size_t at = key.find(wanted); at != std::string_view::npos;
         at = key.find(wanted, at + 1)) {
        const std::size_t after = at + wanted.size();
        if (after == key.size() || !std::isdigit(static_cast<unsigned char>(key[after])))
            return true;
    }
    return false;
}

}  // namespace

std::vector<HotSpot> read_hotspots(const std::vector<std::string>& lines) {
    std::vector<HotSpot> spots;
    HotSpot latest;
    int count = 0;
    for (auto it = after_marker(lines); it != lines.end(); ++it) {
        const auto line = hotspot_line(*it);
        if (!line) continue;
        // A key holding several words counts once for each of them, and latest is never cleared,
        // so a field a group omits keeps the previous group's value.
        if (contains(line->key, kImageName)) ++count;
        const std::array<std::pair<std::string_view, int*>, 4> sizes = {{
            {"Top", &latest.top},
            {"Left", &latest.left},
            {"Height", &latest.height},
            {"Width", &latest.width},
        }};
        for (const auto& [word, field] : sizes) {
            if (!contains(line->key, word)) continue;
            *field = whole_number(line->value);
            ++count;
        }
        // The count can pass five: at four, a key "Height Width" makes six, one spot is placed and
        // the count restarts at 0.
        if (count >= 5) {
            // Numbers follow the order in which groups complete (0, 1, 2, ...).
            latest.number = static_cast<int>(spots.size());
            spots.push_back(latest);
            count = 0;
        }
    }
    return spots;
}

std::string hotspot_device(const std::vector<std::string>& lines, int number) {
    std::string device;
    for (auto it = after_marker(lines); it != lines.end(); ++it) {
        const auto line = hotspot_line(*it);
        // There is no break: a later line for the same number replaces an earlier one.
        if (line && names_hotspot(line->key, number)) device = line->value;
    }
    return device;
}

}  // namespace trallis
