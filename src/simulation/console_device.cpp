/*
 * Moves the console to a device. The first overload reads its stored kind and model, and the
 * second applies the move: dropping the last rendering on a real change, then setting names, kind,
 * model, prompt host and mode. close_telnet_session ends an active telnet and deletes the origin's
 * login row.
 */
#include "simulation/console_device.h"

#include <utility>

#include "simulation/device_lookup.h"
#include "simulation/simulation.h"

namespace trallis {

void switch_console_device(Simulation& sim, std::string dev_name, std::string host_name,
                           CliMode mode) {
    // Read before any change, so a bad kind number throws with the state untouched.
    std::optional<StoredDevice> stored = stored_device(sim.db, dev_name);
    switch_console_device(sim, std::move(dev_name), std::move(host_name), mode, std::move(stored));
}

void switch_console_device(Simulation& sim, std::string dev_name, std::string host_name,
                           CliMode mode, std::optional<StoredDevice> stored) {
    // The last statement's rendering is of the device it was typed on.
    if (dev_name != sim.device.cur_devname) sim.statement.forget_rendering();
    sim.device.cur_devname = std::move(dev_name);
    sim.device.cur_hostname = std::move(host_name);
    // No row keeps the previous kind and model.
    if (stored) {
        sim.device.dev_type = stored->kind;
        sim.device.dev_model = std::move(stored->model);
    }
    sim.prompt.set_prompt_host(sim.device.cur_hostname);
    sim.prompt.enter_mode(mode);
}

void close_telnet_session(Simulation& sim) {
    // A repeated call finds the session inactive and deletes nothing.
    if (!sim.telnet.telnet_active) return;
    sim.telnet.telnet_active = false;
    sim.db.run("DELETE FROM userlogin_info WHERE user_name = ?", sim.telnet.telnet_origin_hostname);
}

}  // namespace trallis
