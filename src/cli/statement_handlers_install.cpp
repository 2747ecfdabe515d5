#include "cli/statement_handlers_install.h"

#include "routing/reachability_handlers.h"
#include "routing/routing_handlers.h"
#include "show_output/show_handlers.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "switching/switching_handlers.h"

namespace trallis {

void install_statement_handlers(Simulation& sim) {
    StatementHandlers& handlers = sim.statement_handlers;
    if (handlers.installed()) return;
    register_routing_writers(handlers);
    register_reachability_handlers(handlers);
    register_switching_handlers(handlers);
    register_show_handlers(handlers);
    // The interface hold-time line is the configuration store's own writer.
    handlers.add("config_modify_exception_cmds",
                 [](Simulation& s, const std::vector<std::string>& args) {
                     config_modify_exception_cmds(s, args.at(0), args.at(1), args.at(2));
                     return true;
                 });
    handlers.mark_installed();
}

}  // namespace trallis
