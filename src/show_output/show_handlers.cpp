#include "show_output/show_handlers.h"

#include "show_output/show_dispatch.h"
#include "simulation/statement_handlers.h"

namespace trallis {

void register_show_handlers(StatementHandlers& handlers) {
    // args: the command text (the accepted line's words joined by blanks).
    handlers.add(StatementHandlerId::show_cmd,
                 [](Simulation& sim, const std::vector<std::string>& args) {
                     show_cmd(sim, args.empty() ? std::string() : args.front());
                     return true;
                 });
}

}  // namespace trallis
