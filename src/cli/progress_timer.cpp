#include "cli/progress_timer.h"

#include <ctime>

#include "cli/simulation.h"
#include "cli/simulator_session.h"

namespace trallis {

namespace {

std::string format_time(const TimeOfDay& t, const char* format) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_wday = t.weekday;
    char buf[128];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace

std::string time_text(const TimeOfDay& t) { return format_time(t, "%X"); }
std::string date_text(const TimeOfDay& t) { return format_time(t, "%x"); }
std::string clock_text(const TimeOfDay& t) { return time_text(t) + "     " + date_text(t); }

std::string progress_tick(Simulation& sim) {
    if (sim.ping_running) {
        if (sim.timer_ticks == 1) {
            sim.cmd_output = "64 bytes from " + sim.dest_address + " :  icmp_seq=0 ttl=253 time=1.028 ms";
            sim.timer_ticks = 0;
        } else {
            sim.observer->progress_timer(false);
            restore_ping_buttons(sim);
            sim.ping_running = false;
            sim.dest_address.clear();
            sim.cmd_output = sim.cli_prompt;
        }
    } else if (sim.telnet_connecting) {
        if (sim.timer_ticks < sim.telnet_dots) {
            sim.cmd_output = ".";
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
