/*
 * Records each line that runs, with the clock's time, into the simulation's history, and moves a
 * recall cursor through those lines for Up and Down. record_command puts the cursor one past the
 * newest line; history_up and history_down step it and return the index to show.
 */
#include "cli/command_history.h"

#include "platform/clock.h"
#include "simulation/simulation.h"

namespace trallis {

void record_command(Simulation& sim, const std::string& line) {
    if (line.empty()) return;
    const std::string when = time_text(sim.clock.now());
    // The first recorded line of a simulation clears whatever the two lists held, so the history
    // starts with it.
    if (!sim.history.hist_started) {
        sim.history.hist_cmds.clear();
        sim.history.hist_times.clear();
        sim.history.hist_started = true;
    }
    sim.history.hist_times.push_back(when);
    sim.history.hist_cmds.push_back(line);
    sim.history.hist_pos = static_cast<int>(sim.history.hist_cmds.size());
}

std::optional<int> history_up(Simulation& sim) {
    const int count = static_cast<int>(sim.history.hist_cmds.size());
    // A cursor past the end is pulled back to count first: with 3 lines and the cursor at 3, Up
    // yields 2, 1, 0, then none, leaving it at -1.
    if (sim.history.hist_pos > count - 1) sim.history.hist_pos = count;
    if (sim.history.hist_pos > -1) --sim.history.hist_pos;
    if (sim.history.hist_pos >= 0) return sim.history.hist_pos;
    return std::nullopt;
}

std::optional<int> history_down(Simulation& sim) {
    const int count = static_cast<int>(sim.history.hist_cmds.size());
    if (sim.history.hist_pos < -1) sim.history.hist_pos = -1;
    if (sim.history.hist_pos < count) ++sim.history.hist_pos;
    if (sim.history.hist_pos <= count - 1) return sim.history.hist_pos;
    return std::nullopt;
}

}  // namespace trallis
