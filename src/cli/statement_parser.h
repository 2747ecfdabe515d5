// The statement parser: walks one command line through the grammar, keeps
// the candidate configuration text in step with it, and hands an accepted
// statement to the statement dispatch.
#pragma once

#include <string>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// True when the statement is accepted; false when refused. In operational
// mode the line has no verb ("omcmd" is put in front); in configuration mode
// its first word is the verb.
//
// A refusal takes back the statement's edits of the candidate text and the
// rows its handlers wrote. It leaves the refusal's text in
// sim.statement.cmd_output (a refused rename may leave none), the words the
// walk resolved in cmd_words and the bracket word fields, and the hierarchy
// lines collected up to the refusal. What the walk set before it refused
// stays set: config_changed (a refusal by the statement's handlers alone puts
// it back), render_hierarchy_pending and a held pending_stmt_level.
bool statementpath_check(Simulation& sim, CliMode mode, const std::string& cmd_typed);

// The same in the console's mode (sim.prompt.cli_mode).
bool statementpath_check(Simulation& sim, const std::string& cmd_typed);

}  // namespace trallis
