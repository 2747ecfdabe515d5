/*
 * Takes the console line apart for help. typed_from_raw normalises blanks, and below_top with
 * splice_edit_path rebuild the whole statement for a line typed under an edit banner.
 * option_prefix and split_rename_at_to serve the fixed answers and rename lines.
 */
#include "completion/line_words.h"

#include "completion/trim_spaces.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

std::string typed_from_raw(std::string_view raw) {
    std::string line = Trim_spaces(std::string(raw));
    // Trim_spaces keeps one leading blank when words follow; it is dropped here. For example, "
    // set   x " becomes " set x" and then "set x".
    if (!line.empty() && line.front() == ' ') line.erase(0, 1);
    return line;
}

bool below_top(const Simulation& sim) {
    // A "#" prompt marks configuration mode, and the "[edit]" banner marks its top.
    return sim.prompt.prompt_char == "#" && sim.prompt.edit_banner != "[edit]";
}

std::string splice_edit_path(const std::string& first, const std::vector<std::string>& words,
                             std::string_view edit_banner) {
    std::string out = first;
    // The edit path words come between the verb and the rest of the typed words, which skip the
    // typed verb at index 0.
    for (const std::string& w : banner_path_words(std::string(edit_banner))) out += ' ' + w;
    for (std::size_t i = 1; i < words.size(); ++i) out += ' ' + words[i];
    return out;
}

bool option_prefix(std::string_view keyword, std::string_view word) {
    // An empty word is a prefix of every keyword.
    return keyword.starts_with(word);
}

bool split_rename_at_to(const std::string& line, RenameSplit& out) {
    const std::vector<std::string> words = split_at_blanks(line);
    if (words.empty() || words.front() != "rename") return false;
    // The search starts after "rename", and the first separate "to" splits the line.
    std::size_t to = 1;
    while (to < words.size() && words[to] != "to") ++to;
    if (to >= words.size()) return false;
    out.before.clear();
    for (std::size_t i = 0; i < to; ++i)
        if (!words[i].empty()) out.before.push_back(words[i]);
    std::vector<std::string> after;
    // The text after "to" stops at a second separate "to".
    for (std::size_t i = to + 1; i < words.size() && words[i] != "to"; ++i)
        if (!words[i].empty()) after.push_back(words[i]);
    out.after = join_words(after);
    return true;
}

}  // namespace trallis
