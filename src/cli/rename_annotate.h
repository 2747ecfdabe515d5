// The configuration-mode verbs rename and annotate: both check the statement
// they name through the statement parser, then change the candidate text.
// Each leaves its answer in sim.statement.cmd_output.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// rename <old words> to <new words>: checks the old statement against the
// candidate text, then sets the statement with the new words.
void rename_check(Simulation& sim, const std::string& cmd_typed);

// annotate <statement words> "comment": checks the statement against the
// candidate text, then puts the comment before the statement's line.
void annotate_check(Simulation& sim, const std::string& cmd_comment);

}  // namespace trallis
