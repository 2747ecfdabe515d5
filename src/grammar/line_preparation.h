// Preparing a typed line for the grammar walk, shared by the statement parser
// and by help and completion: the prepared line, the bracketed list made one
// word, the words of the current edit position.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// The refusal of a line that lacks a value where one is expected.
inline constexpr const char* kNoIdentifier = "syntax error, expecting <identifier>.";

// A typed line prepared for the walk in `mode`: in operational mode, the verb
// "omcmd" put in front; the words stay as typed (the lookups bind them).
std::string prepared_line(CliMode mode, const std::string& typed);

// The marker that stands for each blank of a bracket group in the word made
// from the group.
inline constexpr std::string_view kBlankMarker = "SPACE";

// A bracketed list of a line made one word whose blanks are "SPACE" markers:
// the text before the first "[", the text up to the "]" after it with every
// blank a "SPACE", one blank, the text after that "]" up to the next bracket;
// trailing blanks removed. Without a "]" every "[" is dropped.
std::string join_bracket_group(const std::string& line);

// A line split at single blanks after join_bracket_group, the position in
// `words` of the word made from its bracket group (none without a group),
// and the text that word stands for: the group as typed, blanks and all.
struct JoinedLine {
    std::vector<std::string> words;
    std::optional<std::size_t> group;
    std::string group_text;
};
JoinedLine split_joined_line(const std::string& line);

// The text that `word`, the word of level `level`, stands for: the word made
// from the bracket group stands for the group as typed; every other word for
// itself, whatever its letters spell ("AEROSPACE" is a name like any other).
std::string word_text(const Simulation& sim, int level, const std::string& word);
// The same with the bracket word given: its level (0 none) and its text.
std::string word_text(int bracket_word_level, const std::string& bracket_word_text, int level,
                      const std::string& word);
// The text that cmd_words[slot] stands for.
std::string cmd_word_text(const Simulation& sim, std::size_t slot);

// The inner text of a banner line: without its brackets.
std::string_view banner_inner(std::string_view banner);

// The words of the current position: the banner without its brackets and
// without "edit" ("[edit]" has none).
std::vector<std::string> banner_path_words(const std::string& banner);

}  // namespace trallis
