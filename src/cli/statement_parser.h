// The statement parser: walks one command line through the grammar, keeps
// the candidate configuration text in step with it, and hands an accepted
// statement to the statement dispatch.
#pragma once

#include <string>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// True when the statement is accepted; false when refused, with the refusal
// text in sim.statement.cmd_output. In operational mode the line has no verb ("omcmd"
// is put in front); in configuration mode its first word is the verb.
bool statementpath_check(Simulation& sim, CliMode mode, const std::string& cmd_typed);

// The same in the console's mode (sim.prompt.cli_mode).
bool statementpath_check(Simulation& sim, const std::string& cmd_typed);

}  // namespace trallis
