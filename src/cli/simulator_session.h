// Opening and closing the simulator window: each opening starts a fresh
// simulation on the default lab network; closing ends it. The window applies
// its own placement, shows or hides the other windows and the message box.
#pragma once

#include <string>
#include <string_view>

#include "platform/database.h"
#include "simulation/window_buttons.h"

namespace trallis {

struct Simulation;

// The welcome text that the console shows at every opening.
std::string welcome_text();

// Opens a simulation: the working configuration files and the tables are
// reset to the default lab, the device list is read, the first device made
// active, the console shows the welcome text and the clock is shown. Returns
// the text of a message box to show ("" for none): a seventh device, or the
// file or database error that stopped the opening, in the system's words.
// After a failure the rest of the opening is skipped, and every line, load
// and device pick answers kNotOpenedMessage until the next opening.
std::string open_simulator(Simulation& sim);

// Ends the simulation: prompt, mode, banner, active device and telnet state
// are cleared; the tables and files keep their contents.
void close_simulator(Simulation& sim);

// Refills table Device from Device_def.
void rebuild_device_table(Database& db);

}  // namespace trallis
