// The canned outputs of show_config.txt and the file show_op.txt that keeps
// the last computed output.
//
// show_config.txt: a heading line (the command text exactly: its words joined
// by single blanks) opens a block; the block's lines follow and an empty line
// (or the end of the file) closes it. Several blocks may answer one command.
// In an output line "$" separates segments; a segment made of a block path
// and a variable name ("interfaces fxp0 unit 0 family inet address") is
// replaced by that variable's value in the active device's candidate text.
// Lines outside blocks that are no heading are ignored; "#" lines outside
// blocks are comments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

struct Simulation;

inline constexpr const char* kCannedOutputs = "show_config.txt";
inline constexpr const char* kLastOutput = "show_op.txt";

// The answer of the canned blocks whose heading equals `command_text` (empty
// when none does); none when show_config.txt cannot be read.
std::optional<std::string> canned_output(Simulation& sim, const std::string& command_text);

// A canned line with every variable reference replaced by its value from the
// candidate text `candidate` of the active device; references that find
// nothing stand as written, without their "$".
std::string fill_canned_line(Simulation& sim, const std::vector<std::string>& candidate,
                             const std::string& line);

// The headings of a canned-output file's lines, in file order.
std::vector<std::string> canned_headings(const std::vector<std::string>& lines);

// Writes show_op.txt: the text and one line end; a failure when it cannot be
// written.
Outcome<void> write_last_output(Simulation& sim, const std::string& text);

}  // namespace trallis
