#include "grammar/line_preparation.h"

#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

std::string_view banner_inner(std::string_view banner) {
    if (banner.size() < 2) return {};
    return banner.substr(1, banner.size() - 2);
}

std::string prepared_line(const Simulation& sim, const std::string& typed) {
    // Words stay as typed, apostrophes included: every lookup binds them.
    std::string line = typed;
    if (sim.cli_mode == "om") line = "omcmd " + line;
    return line;
}

// A bracketed list becomes one word whose blanks are "SPACE" markers.
std::string join_bracket_group(const std::string& line) {
    const auto open = line.find('[');
    if (open == std::string::npos) return line;
    if (line.find(']') == std::string::npos) return replace_all(line, "[", "");
    // The group runs to the next "]" (or to a second "[", or the end); the text
    // after it runs to the next bracket of either kind.
    const std::string group_and_rest =
        line.substr(open + 1, line.find('[', open + 1) == std::string::npos
                                  ? std::string::npos
                                  : line.find('[', open + 1) - open - 1);
    const auto close = group_and_rest.find(']');
    const std::string group = group_and_rest.substr(0, close);
    std::string after;
    if (close != std::string::npos) {
        const std::string rest = group_and_rest.substr(close + 1);
        after = rest.substr(0, rest.find(']'));
        // One blank separates the group from what follows it, never two.
        after = std::string(trim_leading_blanks(after));
    }
    std::string out = line.substr(0, open) + replace_all(group, " ", "SPACE") + " " + after;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> banner_path_words(const std::string& banner) {
    std::vector<std::string> words = words_of(banner_inner(banner));
    if (!words.empty()) words.erase(words.begin());
    return words;
}

}  // namespace trallis
