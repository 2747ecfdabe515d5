#include "routing/routing_handlers.h"

#include "simulation/statement_handlers.h"

namespace trallis {

void register_routing_writers(StatementHandlers&) {}

}  // namespace trallis
