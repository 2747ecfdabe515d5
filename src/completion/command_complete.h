// Completion of the last typed word against the grammar (Tab and Space).
#pragma once

#include <string>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// The full keyword that the last word of the line abbreviates. The words
// before it are walked through the grammar; the last one is looked up by
// prefix at the level reached.
//
// `cmd_typed_banner`: the statement to walk in `mode` (verb first in
// configuration mode, the edit path spliced in below the top; the typed line
// in operational mode, where "omcmd" is put in front). `cmd_typed`: the typed line, single
// blanks. Both as typed.
//
// Returns the keyword as stored, "Ambigiuos Command", "Command Not Found",
// "Identifier" (the last word is a value that a placeholder accepts) or ""
// (a first grammar word without children is followed by more words). A lone
// word is completed among the first words (Cmd_Fill_Level1) when it is made
// of ASCII letters and digits only. Empties and fills sim.statement.cmd_words (a value
// leaves its slot empty); sim.statement.cmd_output tells the state of the deepest walked
// level: "" after a keyword, "Ambigiuos Command" or "Command Not Found".
std::string command_complete(Simulation& sim, CliMode mode, const std::string& cmd_typed_banner,
                             const std::string& cmd_typed);

}  // namespace trallis
