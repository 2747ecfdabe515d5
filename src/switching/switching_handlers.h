// Registers the VLAN, PoE and spanning-tree writers as statement handlers.
#pragma once

namespace trallis {

class StatementHandlers;

void register_switching_handlers(StatementHandlers& handlers);

}  // namespace trallis
