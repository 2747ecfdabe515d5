// Taking a console line apart for completion and help: its words, the edit
// path spliced in below the top of the configuration, the split of a
// `rename` line at its word "to".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trallis {

struct Simulation;


// The typed line of a raw console line: blanks and tabs collapsed, none at
// either end.
std::string typed_from_raw(std::string_view raw);

// True in configuration mode below the top of the hierarchy: the prompt ends
// in "#" and the banner is not "[edit]".
bool below_top(const Simulation& sim);
// `first`, then the edit path, then words[1..], joined by single blanks: the
// statement that a line typed below the top stands for.
std::string splice_edit_path(const std::string& first, const std::vector<std::string>& words,
                             std::string_view edit_banner);

// The option word that `keyword` stands for: the keyword begins with `word`,
// letter case included, as exit and load compare their option words, so
// that Tab and ? offer no word that Enter would refuse.
bool option_prefix(std::string_view keyword, std::string_view word);

// A `rename` line taken apart at the separate word "to": the words before it,
// and the text up to the next separate "to" (or the end).
struct RenameSplit {
    std::vector<std::string> before;
    std::string after;  // its words joined by single blanks; "" when none
};
// Only a line whose first word is exactly "rename" and that holds the
// separate word "to" is split; every other line gives false.
bool split_rename_at_to(const std::string& line, RenameSplit& out);

}  // namespace trallis
