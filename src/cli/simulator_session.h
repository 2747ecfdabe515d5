// Opening and closing the simulator window: each opening starts a fresh
// simulation on the default lab network; closing ends it. The window applies
// its own placement, shows or hides the other windows and the message box.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trallis {

struct Simulation;

// The message of an opening that could not load the device list.
inline constexpr const char* kOpeningFailedMessage =
    "Error while loading maximum five devices allowed";

// The welcome text that the console shows at every opening.
std::string welcome_text();

// Opens a simulation: the working configuration files and the tables are
// reset to the default lab, the device list is read, the first device made
// active, the console shows the welcome text and the clock is shown. Returns
// the text of a message box to show ("" for none); after a failure the rest
// of the opening is skipped.
std::string open_simulator(Simulation& sim);

// Ends the simulation: prompt, mode, banner, active device and telnet state
// are cleared; the tables and files keep their contents.
void close_simulator(Simulation& sim);

// Refills table Device from Device_def and reads the active device's kind and
// model (both kept when the device has no row).
void rebuild_device_table(Simulation& sim);
// dev_type and dev_model of the active host name from table Device (both kept
// when it has no row).
void read_active_device_kind(Simulation& sim);

// The buttons of the simulator window as the engine sets them. Every change
// of a button's state goes through here so that a ping can give each button
// back the state it had.
void set_button_enabled(Simulation& sim, std::string_view control, bool enabled);
bool button_enabled(const Simulation& sim, std::string_view control);

// The buttons that a running ping disables.
inline constexpr std::array<std::string_view, 4> kPingButtons = {
    "cmdSaveConfig", "cmdLoadConfig", "cmdNwDgm", "cmdViewLabs"};
// Disables them, remembering their states (the ping's start).
void disable_ping_buttons(Simulation& sim);
// Gives them back their states from before the ping (its end, Ctrl+C).
void restore_ping_buttons(Simulation& sim);

}  // namespace trallis
