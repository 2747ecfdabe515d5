#include "show_output/show_handlers.h"

#include "simulation/statement_handlers.h"

namespace trallis {

void register_show_handlers(StatementHandlers&) {}

}  // namespace trallis
