// Registers the writers of the routing tables as statement handlers.
#pragma once

namespace trallis {

class StatementHandlers;

void register_routing_writers(StatementHandlers& handlers);

}  // namespace trallis
