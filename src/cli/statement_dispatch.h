// The closing half of statementpath_check: an accepted statement's effects
// (the host name here; the handlers of the routing and switching features by
// the words at fixed positions of cmd_words) and the rendering of the
// statement's hierarchy.
#pragma once

#include <vector>

#include "simulation/statement_handlers.h"

namespace trallis {

struct Simulation;

// Runs after the walk accepted a statement (cmd_output empty, cmd_words
// filled, the walk's edits of the candidate text waiting in memory). Returns
// the statement's result: false only for a refusal after the walk, which
// puts the candidate text back as the parser's own refusals do, with the
// rows the statement's handlers wrote, and config_changed as
// `changed_before` (its value before the walk).
bool statement_dispatch(Simulation& sim, bool changed_before);

// The handlers that the dispatch rows (and the show output) call but that
// `handlers` lacks, each once, in the order of the rows; empty when every one
// is registered.
std::vector<StatementHandlerId> unregistered_dispatch_handlers(const StatementHandlers& handlers);

}  // namespace trallis
