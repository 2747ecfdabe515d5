// Registers the show outputs as the statement handler show_cmd.
#pragma once

namespace trallis {

class StatementHandlers;

void register_show_handlers(StatementHandlers& handlers);

}  // namespace trallis
