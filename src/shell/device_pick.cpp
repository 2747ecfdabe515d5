#include "shell/device_pick.h"

#include <array>
#include <cassert>

#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/console_device.h"
#include "simulation/simulation.h"
#include "store/committed_network.h"

namespace trallis {

namespace {

// The size of a device icon on the designer's canvas, in pixels.
constexpr int kIconSize = 30;

// The dev_list row of a device name, compared without regard to case.
const std::array<std::string, 2>* device_row(const Simulation& sim, std::string_view device_name) {
    for (const auto& row : sim.network.dev_list)
        if (!row[0].empty() && iequals(row[0], device_name)) return &row;
    return nullptr;
}

}  // namespace

std::string device_pick_refusal(const Simulation& sim, std::string_view device_name) {
    if (sim.config.opening_failed) return "the last opening of the simulator failed";
    if (sim.progress.ping_running || sim.progress.telnet_connecting)
        return "a ping or telnet connection is in progress";
    if (!device_row(sim, device_name))
        return "no device of the network is named \"" + std::string(device_name) + "\"";
    return {};
}

std::optional<std::string> select_console_device(Simulation& sim, std::string_view device_name) {
    if (!device_pick_refusal(sim, device_name).empty()) return std::nullopt;
    const auto* row = device_row(sim, device_name);
    assert(row);

    // Commands act on the device named, and the prompt shows its host name,
    // which a configured host-name statement may have made differ.
    // A pick ends a telnet session as its `quit` would.
    close_telnet_session(sim);
    switch_console_device(sim, row->at(0), row->at(1).empty() ? row->at(0) : row->at(1),
                          CliMode::Operational);
    sim.statement.delete_confirm_pending = false;
    return "\r\n" + sim.prompt.cli_prompt;
}

std::string device_at_position(Database& db, int x, int y) {
    for (const DbRow& row : db.query("SELECT hostname, xpos, ypos FROM hostnames ORDER BY rowid")) {
        const auto left = row.integer(std::size_t{1});
        const auto top = row.integer(std::size_t{2});
        if (left <= x && x <= left + kIconSize && top <= y && y <= top + kIconSize)
            return row.text(std::size_t{0});
    }
    return {};
}

std::vector<std::string> network_device_names(Database& db) {
    std::vector<std::string> names;
    for (const DbRow& row : db.query("SELECT dev_name FROM dev_names ORDER BY rowid"))
        names.push_back(row.text(std::size_t{0}));
    return names;
}

std::vector<std::string> device_configuration_lines(Database& db, std::string_view device) {
    std::vector<std::string> lines;
    for (const InterfaceRow& row : device_interfaces(db, device)) {
        if (lines.empty()) lines.push_back(row.dev_name);
        lines.push_back("Interface: " + row.interface_name);
        lines.push_back("IP Address: " + row.interface_ip);
        lines.push_back("Mask Address: " + row.interface_mask);
    }
    return lines;
}

}  // namespace trallis
