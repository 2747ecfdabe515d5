// Leaving configuration mode: the configuration-mode verbs exit and quit.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// `exit` or `quit` (the typed line): below the top level one level up; at the
// top level, or with "configuration-mode" (or a beginning of it) at any level,
// back to operational mode, warning when changes were not committed.
// Any other argument: "Command Not Found", nothing changes.
void exit_quit_check(Simulation& sim, const std::string& cmd_typed);

}  // namespace trallis
