// The statement parser: walks one command line through the grammar, keeps
// the candidate configuration text in step with it, and hands an accepted
// statement to the statement dispatch.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// True when the statement is accepted; false when refused, with the refusal
// text in sim.cmd_output. Reads sim.cli_mode (operational: the line has no
// verb and "omcmd" is put in front; configuration: the first word is the verb).
bool statementpath_check(Simulation& sim, const std::string& cmd_typed);

}  // namespace trallis
