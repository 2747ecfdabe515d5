/*
 * Keeps the window's button states in sim.window.buttons_enabled and tells the observer of every
 * change. A button that was never set counts as enabled. restore_ping_buttons puts back what the
 * last disable_ping_buttons saved.
 */
#include "simulation/window_buttons.h"

#include "simulation/simulation.h"

namespace trallis {

void set_button_enabled(Simulation& sim, std::string_view control, bool enabled) {
    auto it = sim.window.buttons_enabled.find(control);
    if (it == sim.window.buttons_enabled.end())
        sim.window.buttons_enabled.emplace(std::string(control), enabled);
    else
        it->second = enabled;
    sim.observer->button_enabled(std::string(control), enabled);
}

bool button_enabled(const Simulation& sim, std::string_view control) {
    auto it = sim.window.buttons_enabled.find(control);
    return it == sim.window.buttons_enabled.end() || it->second;
}

void disable_ping_buttons(Simulation& sim) {
    for (std::size_t i = 0; i < kPingButtons.size(); ++i) {
        // The state is saved before the button is disabled, so a button that was already disabled
        // before the ping stays disabled when the buttons are restored.
        sim.window.buttons_before_ping[i] = button_enabled(sim, kPingButtons[i]);
        set_button_enabled(sim, kPingButtons[i], false);
    }
}

void restore_ping_buttons(Simulation& sim) {
    for (std::size_t i = 0; i < kPingButtons.size(); ++i)
        set_button_enabled(sim, kPingButtons[i], sim.window.buttons_before_ping[i]);
}

}  // namespace trallis
