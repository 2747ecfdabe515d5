// `?` typed directly after a word: what the last, partial word can be.
#pragma once

#include <string>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// Walks the words before the last one through the grammar and lists the rows
// of the last word's level that begin with it (in the grammar's order), or
// the first placeholder row that accepts it as a value. Under the verb "edit"
// no leaf statement is listed, and the walk does not go below one. A
// configuration-mode line of one typed word lists the verbs that begin with
// it (Help_Conf_FirstLevel). The list goes into sim.statement.cmd_output.
//
// Arguments as for command_complete, in the given mode.
void Help_CmdMiddle(Simulation& sim, CliMode mode, const std::string& cmd_typed_banner,
                    const std::string& cmd_typed);

}  // namespace trallis
