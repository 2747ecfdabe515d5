// The buttons of the simulator window as the engine sets them. Every change
// of a button's state goes through here so that a ping can give each button
// back the state it had; the window hears of each change through the observer.
#pragma once

#include <array>
#include <string_view>

namespace trallis {

struct Simulation;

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
