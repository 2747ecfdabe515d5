#include "shell/lab_index.h"

#include <algorithm>
#include <charconv>

#include "platform/text_util.h"

namespace trallis {

namespace {

constexpr std::string_view kSectionLine = "[section]";

// Key (before the first "=") and value (between the first and the second
// "="), both trimmed of blanks.
struct KeyValue {
    std::string key;
    std::string value;
    std::size_t separators = 0;
};

KeyValue key_value(std::string_view line) {
    const auto pieces = split(line, '=');
    KeyValue kv;
    kv.separators = pieces.size() - 1;
    kv.key = trim_blanks(pieces[0]);
    if (pieces.size() > 1) kv.value = trim_blanks(pieces[1]);
    return kv;
}

// The lab cap of a section: the whole number of a "NumberOfLabs" line that
// holds exactly one "="; 0 for any other line or value.
std::size_t lab_cap(std::string_view line) {
    const KeyValue kv = key_value(line);
    if (kv.separators != 1 || kv.key != "NumberOfLabs") return 0;
    unsigned value = 0;
    const char* end = kv.value.data() + kv.value.size();
    const auto [p, ec] = std::from_chars(kv.value.data(), end, value);
    if (ec != std::errc() || p != end) return 0;
    return value;
}

}  // namespace

std::vector<LabSection> read_lab_tree(const std::vector<std::string>& lines) {
    std::vector<LabSection> tree;
    const std::size_t n = lines.size();
    std::size_t pos = 0;
    while (pos < n && lines[pos] != kSectionLine) ++pos;
    ++pos;  // past the current "[section]" line
    while (pos < n) {
        const KeyValue name = key_value(lines[pos++]);
        LabSection* section = nullptr;
        if (name.key == "sectionname") section = &tree.emplace_back(LabSection{name.value, {}});
        if (pos >= n) break;
        const std::size_t cap = lab_cap(lines[pos++]);
        bool next_section = false;
        while (pos < n) {
            const std::string& line = lines[pos++];
            // The file's last line is read but never taken as an entry.
            if (pos == n) break;
            if (line == kSectionLine) {
                next_section = true;
                break;
            }
            const KeyValue kv = key_value(line);
            if (section && kv.separators == 1 && kv.key == "labname" &&
                section->labs.size() < cap)
                section->labs.push_back(kv.value);
        }
        if (!next_section) break;
    }
    return tree;
}

std::string topic_destination(const std::vector<std::string>& lines, std::string_view title) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto pieces = split(lines[i], '=');
        if (pieces.size() != 2 || trim_blanks(pieces[0]) != "labname" ||
            trim_blanks(pieces[1]) != title)
            continue;
        if (++i >= lines.size()) return {};
        const auto path = split(lines[i], '=');
        if (path.size() != 2 || trim_blanks(path[0]) != "labpath") continue;
        // Cut at every blank: two blanks between the words leave an empty
        // second word, and so no destination.
        const auto words = split_at_blanks(trim_blanks(path[1]));
        if (words.size() < 2 || words[1].empty()) return {};
        return words[1].substr(1);
    }
    return {};
}

std::string lab_config_path(const std::vector<std::string>& lines, std::string_view title) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const KeyValue kv = key_value(lines[i]);
        if (kv.key != "labname" || kv.value != title) continue;
        return i + 1 < lines.size() ? key_value(lines[i + 1]).value : std::string();
    }
    return {};
}

}  // namespace trallis
