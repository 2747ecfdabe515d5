// show_cmd: the answer to an accepted operational "show" line. The command
// text (the resolved words joined by single blanks) is compared with a fixed
// list of computed outputs in order; the first that matches for the active
// device's kind answers, and any other text is answered from the canned
// outputs of show_config.txt.
#pragma once

#include <string>

#include "simulation/device_kind.h"

namespace trallis {

struct Simulation;

// Leaves the output in sim.statement.cmd_output (empty when there is none). Every output
// but the CLI settings, the history, the version and a router's configuration
// is also written to show_op.txt.
void show_cmd(Simulation& sim, const std::string& command_text);

// True when a computed output answers `command_text` on a device of this
// kind; false when the canned outputs answer it.
[[nodiscard]] bool answered_by_computed_output(const std::string& command_text,
                                               DeviceKind device_kind);

// The messages of the two file failures.
inline constexpr const char* kCannedFileMissing =
    "No canned outputs: the file show_config.txt is missing from the program folder";
inline constexpr const char* kLastOutputUnwritable = "Unable to write show_op.txt";

}  // namespace trallis
