// The hierarchy of a configuration statement: the block lines leading to it
// and the variable line it wrote, collected in sim.statement.hierarchy_lines while the
// statement is walked, rendered in brace style into sim.statement.statement_text, and
// shown by the configuration-mode `show`.
//
// The rendering stays in memory. config_stmt.txt, the file that once held
// it for the show to read back, has no reader left: it is created empty
// when the simulator opens and emptied by `delete`, as before, but no longer
// rewritten at every statement.
#pragma once

#include <string>
#include <system_error>

#include "platform/outcome.h"
#include "simulation/simulation.h"

namespace trallis {

// At a word level from the second on: holds the level while the next word
// belongs to the same block line (`next_level`), otherwise hands the block
// words from the held (or this) level to AddStatement. Nothing for a leaf.
// `cmds_level` is the level's position in `words`.
void ChkForHieriarchy(Simulation& sim, const CmdWords& words, bool next_level,
                      bool leaf_statement, int cmds_level);

// Collects the block lines on the way to `search_string` of
// the active device's candidate text; the text is not changed. Marks the
// configuration changed.
void AddStatement(Simulation& sim, const std::string& search_string);

// Renders hierarchy_lines (from position 1) into sim.statement.statement_text in brace
// style, each block line once under its parent however often it was
// collected. An empty hierarchy leaves the last rendering in place.
void create_current_config(Simulation& sim);

// Forgets the last rendering and empties config_stmt.txt; fails with the
// system's answer when the file could not be written.
Outcome<void> clear_statement_text(Simulation& sim);

// Configuration-mode `show`: the last rendered hierarchy, whole at "[edit]",
// from the current edit level down below it; "Command Not Found" when the
// typed line has further words. Leaves the listing in cmd_output.
void show_check(Simulation& sim, const std::string& typed_line);

}  // namespace trallis
