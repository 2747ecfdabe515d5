// Switching the console to another device: after a load, a commit of a
// loaded text, a pick in the network diagram, a telnet, its quit and the
// opening of the simulator window.
#pragma once

#include <optional>
#include <string>

#include "simulation/cli_mode.h"
#include "simulation/device_lookup.h"

namespace trallis {

struct Simulation;

// Makes `dev_name` the console's device, shown as `host_name`: its kind and
// model as table Device holds them (both kept when it has no row), and the
// prompt of that host in `mode` at the top of the hierarchy. A move to
// another device forgets the last statement's rendering. A kind number
// that stands for no kind throws DatabaseError before anything changes.
void switch_console_device(Simulation& sim, std::string dev_name, std::string host_name,
                           CliMode mode);
// The same with the device's kind and model read already (none: both kept),
// for a step that reads nothing once its change is made.
void switch_console_device(Simulation& sim, std::string dev_name, std::string host_name,
                           CliMode mode, std::optional<StoredDevice> stored);

// Ends an open telnet session, as its `quit` or a pick of another device
// does: the far device no longer lists the origin's login.
void close_telnet_session(Simulation& sim);

}  // namespace trallis
