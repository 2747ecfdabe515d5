// Registers ping, traceroute and telnet as statement handlers.
#pragma once

namespace trallis {

class StatementHandlers;

void register_reachability_handlers(StatementHandlers& handlers);

}  // namespace trallis
