/*
 * Collects the statement handlers of the routing, reachability, switching and show subsystems,
 * plus the configuration store's hold-time writer, into one StatementHandlers registry. A
 * simulation fills its own registry only once, guarded by the registry's installed flag. A
 * throwaway registry is filled the same way to name any dispatch handler that no subsystem
 * registers.
 */
#include "cli/statement_handlers_install.h"

#include "cli/statement_dispatch.h"
#include "routing/reachability_handlers.h"
#include "routing/routing_handlers.h"
#include "show_output/show_handlers.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "switching/switching_handlers.h"

namespace trallis {

void register_statement_handlers(StatementHandlers& handlers) {
    register_routing_writers(handlers);
    register_reachability_handlers(handlers);
    register_switching_handlers(handlers);
    register_show_handlers(handlers);
    // The interface hold-time line is the configuration store's own writer.
    handlers.add(StatementHandlerId::config_modify_exception_cmds,
                 [](Simulation& s, const std::vector<std::string>& args) {
                     // args.at throws when the dispatch row passes fewer than three arguments;
                     // otherwise the handler always reports the statement as handled.
                     config_modify_exception_cmds(s, args.at(0), args.at(1), args.at(2));
                     return true;
                 });
}

void install_statement_handlers(Simulation& sim) {
    StatementHandlers& handlers = sim.statement_handlers;
    // The installed flag keeps a second call from registering every handler into the same registry
    // again.
    if (handlers.installed()) return;
    register_statement_handlers(handlers);
    handlers.mark_installed();
}

std::string missing_statement_handlers() {
    StatementHandlers handlers;
    register_statement_handlers(handlers);
    std::string names;
    for (StatementHandlerId id : unregistered_dispatch_handlers(handlers))
        names += (names.empty() ? "" : ", ") + std::string(statement_handler_name(id));
    if (names.empty()) return {};
    return "The program is incomplete: no statement handler is registered for " + names + ".";
}

}  // namespace trallis
