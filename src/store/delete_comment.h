// Operations on the candidate text for the configuration-mode verbs: delete
// (default values back into the current level) and the comment line that
// annotate puts before a statement. Each leaves its answer in sim.statement.cmd_output.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// The question that `delete` asks; its answer follows it on the line.
inline constexpr const char* kDeleteQuestion = "Delete everything under this level? [yes/no] (no) ";

// `delete` alone: the question, and the answer armed (delete_confirm_pending),
// so the console's next Enter takes the answer; with further words: "Command
// not found".
void delete_check(Simulation& sim, const std::string& cmd_typed);

// The answer "yes": resets the block of the current level (the active
// device's whole block when `banner` is "[edit]"; `search_string` is then not
// used) to the values of the default text. A line is paired with the default
// line of the same device, block path and variable name; a line without such
// a partner keeps its value, and comment lines inside the block go. Empties
// the statement hierarchy's rendering and config_stmt.txt.
void delete_config(Simulation& sim, const std::string& search_string, const std::string& banner);

// Inserts `comment` (quotes included) before the line of the statement
// `search_string` in the level `cmd_hirarchy` (an edit banner); a comment
// that stood before it is replaced.
void comment_insert(Simulation& sim, const std::string& cmd_hirarchy,
                    const std::string& search_string, const std::string& comment);

}  // namespace trallis
