// Outputs about the running simulation and the active device: the CLI
// settings, the command history, the software version and the users logged in
// by telnet.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// "show cli" on a router and on a switch.
std::string router_cli_settings();
std::string switch_cli_settings();
// "show cli history": one line per stored command, its time, " -- " and the line.
std::string cli_history(const Simulation& sim);
// "show version" and "show version brief".
std::string version_text(const Simulation& sim);
// "show system users": the clock's time, the login count and one line per login.
std::string system_users(Simulation& sim);

}  // namespace trallis
