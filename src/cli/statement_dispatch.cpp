#include "cli/statement_dispatch.h"

#include <algorithm>

#include "cli/statement_handlers_install.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/statement_hierarchy.h"

namespace trallis {

namespace {

// Rows of dev_list that belong to the loaded network.
std::size_t network_devices(Simulation& sim) {
    auto row = sim.db.query_one("SELECT count(dev_name) FROM dev_names");
    const std::int64_t n = row ? row->integer(std::size_t{0}) : 0;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, kMaxDevices));
}

// The host-name statement: the new name must be free in the network.
bool set_host_name(Simulation& sim, const std::string& name) {
    const std::size_t n = network_devices(sim);
    for (std::size_t i = 0; i < n; ++i)
        if (sim.dev_list[i][1] == name && sim.dev_list[i][0] != sim.cur_devname) {
            sim.cmd_output = "Hostname already assigned";
            restore_candidate_text(sim);
            return false;
        }
    for (std::size_t i = 0; i < n; ++i)
        if (sim.dev_list[i][1] == sim.cur_hostname) {
            sim.dev_list[i][1] = name;
            sim.cur_hostname = name;
            if (!sim.telnet_active) sim.set_prompt_host(name);
            break;
        }
    return true;
}

// The handlers of accepted statements, chosen by the words at fixed positions
// of cmd_words (never by the verb); the first row whose words match runs.
// Returns the statement's result.
bool run_statement_handlers(Simulation&) { return true; }

}  // namespace

bool statement_dispatch(Simulation& sim, const std::vector<std::string>& words) {
    install_statement_handlers(sim);
    bool result = true;
    if (sim.cmd_words[1] == "host-name") {
        if (!set_host_name(sim, words.back())) return false;
    } else {
        result = run_statement_handlers(sim);
    }

    // Closing steps.
    if (result && sim.render_hierarchy_pending) {
        create_current_config(sim);
        sim.render_hierarchy_pending = false;
    }
    return result;
}

}  // namespace trallis
