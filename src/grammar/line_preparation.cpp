#include "grammar/line_preparation.h"

#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

std::string_view banner_inner(std::string_view banner) {
    if (banner.size() < 2) return {};
    return banner.substr(1, banner.size() - 2);
}

std::string prepared_line(CliMode mode, const std::string& typed) {
    // Words stay as typed, apostrophes included: every lookup binds them.
    std::string line = typed;
    if (mode == CliMode::Operational) line = "omcmd " + line;
    return line;
}

namespace {

// A line whose bracketed list became one word whose blanks are "SPACE"
// markers, with that word's position among the words and the text it stands for.
JoinedLine join_group(const std::string& line) {
    const auto open = line.find('[');
    if (open == std::string::npos) return {{line}, std::nullopt, {}};
    if (line.find(']') == std::string::npos) return {{replace_all(line, "[", "")}, std::nullopt, {}};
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
    const std::string before = line.substr(0, open);
    std::string out = before + replace_all(group, " ", std::string(kBlankMarker)) + " " + after;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The group begins the word after the blanks before it, or joins the word
    // that its "[" follows without a blank.
    const std::vector<std::string> before_words = split_at_blanks(before);
    return {{out}, before_words.size() - 1, before_words.back() + group};
}

}  // namespace

std::string join_bracket_group(const std::string& line) { return join_group(line).words.front(); }

JoinedLine split_joined_line(const std::string& line) {
    JoinedLine joined = join_group(line);
    joined.words = split_at_blanks(joined.words.front());
    return joined;
}

std::string word_text(int bracket_word_level, const std::string& bracket_word_text, int level,
                      const std::string& word) {
    return level > 0 && level == bracket_word_level ? bracket_word_text : word;
}

std::string word_text(const Simulation& sim, int level, const std::string& word) {
    return word_text(sim.statement.bracket_word_level, sim.statement.bracket_word_text, level,
                     word);
}

std::string cmd_word_text(const Simulation& sim, std::size_t slot) {
    return word_text(sim, static_cast<int>(slot) + 1, sim.statement.cmd_words[slot]);
}

std::vector<std::string> banner_path_words(const std::string& banner) {
    std::vector<std::string> words = words_of(banner_inner(banner));
    if (!words.empty()) words.erase(words.begin());
    return words;
}

}  // namespace trallis
