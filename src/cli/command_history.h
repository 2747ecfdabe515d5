// The lines run in this simulation, with the time each was entered, and the
// Up/Down recall through them.
#pragma once

#include <optional>
#include <string>

namespace trallis {

struct Simulation;

// Stores a line about to run (nothing for an empty line). The first line of
// a simulation restarts the lists.
void record_command(Simulation& sim, const std::string& line);

// Moves the recall cursor one line back (Up) or forward (Down); the element
// of hist_cmds to show, none when nothing is to be shown. The cursor stays
// between one before the oldest line and one past the newest.
std::optional<int> history_up(Simulation& sim);
std::optional<int> history_down(Simulation& sim);

}  // namespace trallis
