// `?` after a blank: what may follow the complete words of the line.
#pragma once

#include <string>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// Walks the words of `cmd_typed_banner` through the grammar (the edit stop on)
// and lists the children of the row reached, sorted, with a "carriage return"
// line where the statement may end there. Any failure of the walk lists
// nothing. A configuration-mode line of one typed word goes to
// Help_Conf_FirstLevel first. The list goes into sim.statement.cmd_output; sim.statement.cmd_words
// is left as the walk fills it.
//
// Arguments as for command_complete: `cmd_typed_banner` the statement to walk
// in `mode`, `cmd_typed` the typed line.
void help_CmdComplete(Simulation& sim, CliMode mode, const std::string& cmd_typed_banner,
                      const std::string& cmd_typed);

}  // namespace trallis
