// The configuration-mode commands commit and rollback.
//
// commit makes the candidate configuration (text and tables) the committed
// one and keeps the committed configuration it replaces as the rollback copy;
// rollback puts the rollback copy back into the candidate. Each runs as one
// unit: either every table and text moves or nothing does.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// `command_line` is the whole typed line; both answer in sim.statement.cmd_output.
void commit_check(Simulation& sim, const std::string& command_line);
void roolback_check(Simulation& sim, const std::string& command_line);

}  // namespace trallis
