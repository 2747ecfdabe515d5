// The first word of a line: its completion, and the lists of what may begin a
// line (the configuration verbs, the top of the configuration hierarchy, the
// operational commands of the device kind).
#pragma once

#include <string>

#include "simulation/cli_mode.h"

namespace trallis {

struct Simulation;

// The one first word that begins with `level1_cmd` (letter case ignored; "%"
// and "_" are wildcards): in operational mode among the operational commands
// of the device kind, in configuration mode among the configuration verbs.
// Returns the word as stored, "Command Not Found" when none begins so,
// "Ambigiuos Command" when two or more do (a whole word that begins another
// is ambiguous too). Writes nothing.
std::string Cmd_Fill_Level1(Simulation& sim, CliMode mode, const std::string& level1_cmd);

// `?` after a lone configuration-mode word. With sim.statement.conf_prefix_help set it
// lists the verbs that begin with `config_cmd`; without it, when some verb
// begins with it, the top level of the configuration hierarchy of the device
// kind in ascending order. The list goes into sim.statement.cmd_output; true when it
// has an entry.
bool Help_Conf_FirstLevel(Simulation& sim, const std::string& config_cmd);

// `?` on an empty line: the first words of the mode (operational commands of
// the device kind, or the configuration verbs), descriptions at the 15th
// character; long verb descriptions wrap once. Into sim.statement.cmd_output.
void Help_CmdLinePrompt(Simulation& sim, CliMode mode);

}  // namespace trallis
