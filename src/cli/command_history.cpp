#include "cli/command_history.h"

#include "platform/clock.h"
#include "simulation/simulation.h"

namespace trallis {

void record_command(Simulation& sim, const std::string& line) {
    if (line.empty()) return;
    const std::string when = time_text(sim.clock.now());
    if (!sim.hist_started) {
        sim.hist_cmds.clear();
        sim.hist_times.clear();
        sim.hist_started = true;
    }
    sim.hist_times.push_back(when);
    sim.hist_cmds.push_back(line);
    sim.hist_pos = static_cast<int>(sim.hist_cmds.size());
}

std::optional<int> history_up(Simulation& sim) {
    const int count = static_cast<int>(sim.hist_cmds.size());
    if (sim.hist_pos > count - 1) sim.hist_pos = count;
    if (sim.hist_pos > -1) --sim.hist_pos;
    if (sim.hist_pos >= 0) return sim.hist_pos;
    return std::nullopt;
}

std::optional<int> history_down(Simulation& sim) {
    const int count = static_cast<int>(sim.hist_cmds.size());
    if (sim.hist_pos < -1) sim.hist_pos = -1;
    if (sim.hist_pos < count) ++sim.hist_pos;
    if (sim.hist_pos <= count - 1) return sim.hist_pos;
    return std::nullopt;
}

}  // namespace trallis
