/*
 * Advances a running ping or telnet connection by one timer tick and returns the tick's console
 * text. For a ping, timer_ticks at 1 prints a reply and resets to 0, and any other value ends the
 * ping with the banner and prompt. For telnet, one dot is printed per tick until timer_ticks
 * reaches telnet_dots, and then the connection completes.
 */
#include "cli/progress_timer.h"

#include "simulation/simulation.h"
#include "simulation/window_buttons.h"

namespace trallis {

void end_ping(Simulation& sim) {
    restore_ping_buttons(sim);
    sim.observer->progress_timer(false);
    sim.progress.ping_running = false;
    sim.progress.dest_address.clear();
}

std::string progress_tick(Simulation& sim) {
    if (sim.progress.ping_running) {
        if (sim.progress.timer_ticks == 1) {
            sim.statement.cmd_output = "64 bytes from " + sim.progress.dest_address + " :  icmp_seq=0 ttl=253 time=1.028 ms";
            sim.progress.timer_ticks = 0;
        } else {
            end_ping(sim);
            // A ping run from configuration mode ends at its banner too.
            sim.statement.cmd_output = banner_and_prompt(sim);
        }
    } else if (sim.progress.telnet_connecting) {
        if (sim.progress.timer_ticks < sim.progress.telnet_dots) {
            sim.statement.cmd_output.assign(1, '.');  // not = ".": GCC 12 warns falsely on that
            ++sim.progress.timer_ticks;
        } else {
            sim.telnet.telnet_active = true;
            sim.observer->progress_timer(false);
            sim.statement.cmd_output =
                "Connected to " + sim.device.cur_hostname + ".\r\n" + sim.prompt.cli_prompt;
            sim.progress.telnet_connecting = false;
        }
    } else {
        return {};
    }
    // A dot is returned bare, with no line break, so dots run on one line, and cmd_output keeps
    // it.
    if (sim.progress.telnet_connecting) return sim.statement.cmd_output;
    std::string out = "\r\n" + sim.statement.cmd_output;
    sim.statement.cmd_output.clear();
    return out;
}

}  // namespace trallis
