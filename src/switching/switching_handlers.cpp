#include "switching/switching_handlers.h"

#include "simulation/statement_handlers.h"

namespace trallis {

void register_switching_handlers(StatementHandlers&) {}

}  // namespace trallis
