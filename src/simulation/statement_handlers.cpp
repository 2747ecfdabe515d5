/*
 * Handlers and names are found by the id's enumeration value. Row i of kStatementHandlerRows holds
 * id i, which the header's static_assert checks, and handlers_ has one slot per row.
 */
#include "simulation/statement_handlers.h"

#include <utility>

namespace trallis {

namespace {

std::size_t slot(StatementHandlerId id) { return static_cast<std::size_t>(id); }

}  // namespace

std::array<StatementHandlerId, kStatementHandlerCount> all_statement_handler_ids() {
    std::array<StatementHandlerId, kStatementHandlerCount> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kStatementHandlerRows[i].id;
    return ids;
}

std::string_view statement_handler_name(StatementHandlerId id) {
    return kStatementHandlerRows.at(slot(id)).name;
}

void StatementHandlers::add(StatementHandlerId id, StatementHandler handler) {
    handlers_.at(slot(id)) = std::move(handler);
}

// An empty std::function counts as unregistered, so a slot that add never filled gives nullptr,
// not a callable that would throw.
const StatementHandler* StatementHandlers::find(StatementHandlerId id) const {
    const StatementHandler& handler = handlers_.at(slot(id));
    return handler ? &handler : nullptr;
}

}  // namespace trallis
