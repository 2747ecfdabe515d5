#include "cli/statement_handlers_install.h"

#include "routing/reachability_handlers.h"
#include "routing/routing_handlers.h"
#include "show_output/show_handlers.h"
#include "simulation/simulation.h"
#include "switching/switching_handlers.h"

namespace trallis {

void install_statement_handlers(Simulation& sim) {
    StatementHandlers& handlers = sim.statement_handlers;
    if (handlers.installed()) return;
    register_routing_writers(handlers);
    register_reachability_handlers(handlers);
    register_switching_handlers(handlers);
    register_show_handlers(handlers);
    handlers.mark_installed();
}

}  // namespace trallis
