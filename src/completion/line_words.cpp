#include "completion/line_words.h"

#include "cli/simulation.h"
#include "completion/trim_spaces.h"
#include "platform/text_util.h"

namespace trallis {

std::vector<std::string> split_at_blanks(std::string_view line) {
    std::vector<std::string> words;
    for (std::string_view piece : split(line, ' ')) words.emplace_back(piece);
    return words;
}

std::string join_words(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

std::string typed_from_raw(std::string_view raw) {
    std::string line = Trim_spaces(std::string(raw));
    if (!line.empty() && line.front() == ' ') line.erase(0, 1);
    return line;
}

std::string double_apostrophes(std::string_view text) { return replace_all(text, "'", "''"); }

bool below_top(const Simulation& sim) {
    return sim.prompt_char == "#" && sim.edit_banner != "[edit]";
}

std::vector<std::string> edit_path_words(std::string_view edit_banner) {
    std::string inside;
    for (char c : edit_banner)
        if (c != '[' && c != ']') inside += c;
    std::vector<std::string> words;
    for (std::string_view w : split(inside, ' '))
        if (!w.empty()) words.emplace_back(w);
    if (!words.empty() && words.front() == "edit") words.erase(words.begin());
    return words;
}

std::string splice_edit_path(const std::string& first, const std::vector<std::string>& words,
                             std::string_view edit_banner) {
    std::string out = first;
    for (const std::string& w : edit_path_words(edit_banner)) out += ' ' + w;
    for (std::size_t i = 1; i < words.size(); ++i) out += ' ' + words[i];
    return out;
}

bool split_rename_at_to(const std::string& line, RenameSplit& out) {
    const std::vector<std::string> words = split_at_blanks(line);
    if (words.empty() || words.front() != "rename") return false;
    std::size_t to = 1;
    while (to < words.size() && words[to] != "to") ++to;
    if (to >= words.size()) return false;
    out.before.clear();
    for (std::size_t i = 0; i < to; ++i)
        if (!words[i].empty()) out.before.push_back(words[i]);
    std::vector<std::string> after;
    for (std::size_t i = to + 1; i < words.size() && words[i] != "to"; ++i)
        if (!words[i].empty()) after.push_back(words[i]);
    out.after = join_words(after);
    return true;
}

}  // namespace trallis
