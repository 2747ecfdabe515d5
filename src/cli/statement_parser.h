// The statement parser: walks one command line through the grammar, keeps
// the candidate configuration text in step with it, and hands an accepted
// statement to the statement dispatch.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// The refusal of a line that lacks a value where one is expected.
inline constexpr const char* kNoIdentifier = "syntax error, expecting <identifier>.";

// True when the statement is accepted; false when refused, with the refusal
// text in sim.cmd_output. Reads sim.cli_mode ("om": the line has no verb and
// "omcmd" is put in front; "cm": the first word is the verb).
bool statementpath_check(Simulation& sim, const std::string& cmd_typed);

// A bracketed list of a line made one word whose blanks are "SPACE" markers:
// the text before the first "[", the text up to the "]" after it with every
// blank a "SPACE", one blank, the text after that "]" up to the next bracket;
// trailing blanks removed. Without a "]" every "[" is dropped.
std::string join_bracket_group(const std::string& line);

}  // namespace trallis
