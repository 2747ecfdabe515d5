#include "routing/reachability_handlers.h"

#include "simulation/statement_handlers.h"

namespace trallis {

void register_reachability_handlers(StatementHandlers&) {}

}  // namespace trallis
