// The `?` key of the console: which help list applies to the line typed so
// far, the fixed answers where none does, and the text printed for it.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// The text that `?` appends to the console for `raw_line`, the line after the
// prompt as it stands (untrimmed, without the `?`): a CR LF, the list, then
// the banner line (when there is a banner), the prompt and the typed line
// again (blanks collapsed; one blank at its end where the next word was asked
// for). (While the delete question waits the console answers `?` itself.)
// Reads cli_mode, prompt_char, edit_banner, cli_prompt; leaves
// sim.statement.cmd_output empty. The words after "run" are listed in operational mode.
std::string help_key_output(Simulation& sim, const std::string& raw_line);

}  // namespace trallis
