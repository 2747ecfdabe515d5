/*
 * Builds the texts of the CLI settings, command history, version and logged-in-user commands. They
 * come from fixed lines and from the simulation's history lists, active device, clock and
 * database.
 */
#include "show_output/device_info_outputs.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "show_output/show_text.h"
#include "simulation/simulation.h"

namespace trallis {

std::string router_cli_settings() {
    return join_crlf({"CLI screen length set to 60", "CLI screen width  set to 80",
                      "CLI complete-on-space set to on"});
}

std::string switch_cli_settings() {
    return join_crlf({"CLI idle-timeout disabled", "CLI restart-on-upgrade set to on",
                      "CLI screen-length set to 47", "CLI screen-width set to 132",
                      "CLI terminal is 'vt100'", "CLI is operating in enhanced mode",
                      "CLI timestamp disabled",
                      "CLI working directory is '/var/home/regress'"});
}

std::string cli_history(const Simulation& sim) {
    // The command and time lists are paired by index only up to the shorter list, so extra entries
    // are dropped. For example, one time and two commands give a single line.
    const std::size_t n = std::min(sim.history.hist_cmds.size(), sim.history.hist_times.size());
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // The line end goes between lines, so the history has no line end before its first line or
        // after its last.
        if (i) out += kCrLf;
        out += sim.history.hist_times[i];
        out += " -- ";
        out += sim.history.hist_cmds[i];
    }
    return out;
}

std::string version_text(const Simulation& sim) {
    return join_crlf({"System " + sim.device.cur_devname, "model: " + sim.device.dev_model,
                      "JUNOS Base OS boot [5.5R2.3]",
                      "JUNOS Base OS Software Suite [5.5R2.3]",
                      "JUNOS Kernel Software Suite  [5.5R2.3]",
                      "JUNOS Packet Forwarding Engine Support [5.5R2.3]",
                      "JUNOS Routing Software Suite [5.5R2.3]",
                      "JUNOS Online Documentation   [5.5R2.3]",
                      "JUNOS Crypto Software Suite  [5.5R2.3]"});
}

std::string system_users(Simulation& sim) {
    // Joins the logins to the devices by dev_num = ref and keeps only the active device's logins,
    // in the order their rows were stored.
    const auto rows = sim.db.query(
        "SELECT userlogin_info.user_name, userlogin_info.time_info, userlogin_info.tty_from "
        "FROM userlogin_info JOIN dev_names ON dev_names.dev_num = userlogin_info.ref "
        "WHERE dev_names.dev_name = ? ORDER BY userlogin_info.rowid, dev_names.rowid",
        sim.device.cur_devname);
    // The user count is the number of login rows found; the load averages are fixed.
    std::string out = time_text(sim.clock.now()) + " up, " + std::to_string(rows.size()) +
                      " users, load averages: 0.07, 0.02, 0.01 ";
    out += kCrLf;
    out += "USER      TTY FROM          LOGIN@         IDLE    WHAT";
    for (const DbRow& r : rows) {
        out += kCrLf;
        // Columns follow the header: the user name padded to 10, then the source (column 2) padded
        // to 18, then the login time (column 1) padded to 15.
        append_padded(out, r.text(std::size_t{0}), 10);
        append_padded(out, r.text(std::size_t{2}), 18);
        append_padded(out, r.text(std::size_t{1}), 15);
        out += " -      cli";
    }
    return out;
}

}  // namespace trallis
