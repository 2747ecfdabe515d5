// Preparing a typed line for the grammar walk, shared by the statement parser
// and by help and completion: the prepared line, the bracketed list made one
// word, the words of the current edit position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trallis {

struct Simulation;

// The refusal of a line that lacks a value where one is expected.
inline constexpr const char* kNoIdentifier = "syntax error, expecting <identifier>.";

// A typed line prepared for the walk: in operational mode, the verb "omcmd"
// put in front; the words stay as typed (the lookups bind them).
std::string prepared_line(const Simulation& sim, const std::string& typed);

// A bracketed list of a line made one word whose blanks are "SPACE" markers:
// the text before the first "[", the text up to the "]" after it with every
// blank a "SPACE", one blank, the text after that "]" up to the next bracket;
// trailing blanks removed. Without a "]" every "[" is dropped.
std::string join_bracket_group(const std::string& line);

// The inner text of a banner line: without its brackets.
std::string_view banner_inner(std::string_view banner);

// The words of the current position: the banner without its brackets and
// without "edit" ("[edit]" has none).
std::vector<std::string> banner_path_words(const std::string& banner);

}  // namespace trallis
