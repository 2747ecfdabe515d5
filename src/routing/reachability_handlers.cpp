#include "routing/reachability_handlers.h"

#include <algorithm>
#include <functional>

#include "platform/text_util.h"
#include "routing/reachability.h"
#include "simulation/simulation.h"
#include "simulation/statement_handlers.h"
#include "simulation/window_buttons.h"

namespace trallis {

namespace {

// The typed target: word 1 of the statement.
std::string target_of(const std::vector<std::string>& args) {
    return args.empty() ? std::string() : args.front();
}

// Tries the target: each address of a host name in turn (the name compared
// exactly with the host names of the network's devices), or the typed
// address once. dest_address is left at the last address tried.
bool reach_target(Simulation& sim, const CommittedNetwork& network, const std::string& target,
                  const std::function<bool()>& attempt) {
    sim.progress.dest_address.clear();
    if (!sim.progress.dest_is_hostname) {
        sim.progress.dest_address = target;
        return attempt();
    }
    const std::size_t devices = std::min<std::size_t>(network.device_count(), kMaxDevices);
    for (std::size_t i = 0; i < devices; ++i) {
        if (sim.network.dev_list[i][1] != target) continue;
        for (const std::string& address : find_host_ips(network, sim.network.dev_list[i][0])) {
            sim.progress.dest_address = address;
            if (attempt()) return true;
        }
        return false;
    }
    return false;
}

void unreachable(Simulation& sim, const std::string& target) {
    sim.statement.cmd_output =
        "Trying " + (sim.progress.dest_address.empty() ? target : sim.progress.dest_address) +
        std::string(kCrLf) + "% Destination unreachable; gateway or host down";
}

bool ping(Simulation& sim, const std::vector<std::string>& args) {
    const std::string target = target_of(args);
    sim.progress.ping_running = false;
    const SearchTables tables = SearchTables::load(sim.db);
    if (!reach_target(sim, tables.network, target, [&] { return route_ping(sim, tables); })) {
        unreachable(sim, target);
        return true;
    }
    // The reply line and the prompt follow on the progress timer's ticks.
    disable_ping_buttons(sim);
    sim.statement.cmd_output = "PING " + sim.progress.dest_address + ":  56 data bytes";
    sim.progress.timer_ticks = 1;
    sim.progress.ping_running = true;
    sim.observer->progress_timer(true);
    return true;
}

bool traceroute(Simulation& sim, const std::vector<std::string>& args) {
    const std::string target = target_of(args);
    const SearchTables tables = SearchTables::load(sim.db);
    if (!reach_target(sim, tables.network, target,
                      [&] { return route_trace(sim, tables, sim.progress.dest_address); }))
        unreachable(sim, target);
    return true;
}

bool telnet(Simulation& sim, const std::vector<std::string>& args) {
    const std::string target = target_of(args);
    sim.progress.telnet_connecting = false;
    const CommittedNetwork network = CommittedNetwork::load(sim.db);
    if (!reach_target(sim, network, target, [&] { return route_telnet(sim, network, target); })) {
        unreachable(sim, target);
        return true;
    }
    // The dots and the connection line follow on the progress timer's ticks.
    sim.statement.cmd_output = "Trying " + sim.progress.dest_address;
    sim.progress.telnet_connecting = true;
    sim.progress.timer_ticks = 0;
    sim.progress.telnet_dots = static_cast<std::int16_t>(sim.random.unit() * 5 + 1);
    sim.observer->progress_timer(true);
    return true;
}

}  // namespace

void register_reachability_handlers(StatementHandlers& handlers) {
    handlers.add(StatementHandlerId::ping, ping);
    handlers.add(StatementHandlerId::traceroute, traceroute);
    handlers.add(StatementHandlerId::telnet, telnet);
}

}  // namespace trallis
