#include "simulation/statement_handlers.h"

namespace trallis {

void StatementHandlers::add(std::string name, StatementHandler handler) {
    handlers_.insert_or_assign(std::move(name), std::move(handler));
}

const StatementHandler* StatementHandlers::find(std::string_view name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace trallis
