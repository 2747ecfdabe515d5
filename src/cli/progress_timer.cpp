#include "cli/progress_timer.h"

#include "simulation/simulation.h"
#include "simulation/window_buttons.h"

namespace trallis {

void end_ping(Simulation& sim) {
    restore_ping_buttons(sim);
    sim.observer->progress_timer(false);
    sim.ping_running = false;
    sim.dest_address.clear();
}

std::string progress_tick(Simulation& sim) {
    if (sim.ping_running) {
        if (sim.timer_ticks == 1) {
            sim.cmd_output = "64 bytes from " + sim.dest_address + " :  icmp_seq=0 ttl=253 time=1.028 ms";
            sim.timer_ticks = 0;
        } else {
            end_ping(sim);
            // A ping run from configuration mode ends at its banner too.
            sim.cmd_output = banner_and_prompt(sim);
        }
    } else if (sim.telnet_connecting) {
        if (sim.timer_ticks < sim.telnet_dots) {
            sim.cmd_output.assign(1, '.');  // not = ".": GCC 12 warns falsely on that
            ++sim.timer_ticks;
        } else {
            sim.telnet_active = true;
            sim.observer->progress_timer(false);
            sim.cmd_output = "Connected to " + sim.cur_hostname + ".\r\n" + sim.cli_prompt;
            sim.telnet_connecting = false;
        }
    } else {
        return {};
    }
    if (sim.telnet_connecting) return sim.cmd_output;
    std::string out = "\r\n" + sim.cmd_output;
    sim.cmd_output.clear();
    return out;
}

}  // namespace trallis
