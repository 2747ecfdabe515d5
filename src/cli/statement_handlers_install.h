// Fills a simulation's statement handlers from every subsystem, once, and
// checks at start-up that the dispatch finds every handler it calls.
#pragma once

#include <string>

namespace trallis {

struct Simulation;
class StatementHandlers;

// Registers the handlers of every subsystem into `handlers`.
void register_statement_handlers(StatementHandlers& handlers);

void install_statement_handlers(Simulation& sim);

// What stops start-up when a dispatch row calls a handler that no subsystem
// registers: a message naming them; "" when every one is registered.
std::string missing_statement_handlers();

}  // namespace trallis
