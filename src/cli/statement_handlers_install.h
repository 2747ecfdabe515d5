// Fills a simulation's statement handlers from every subsystem, once.
#pragma once

namespace trallis {

struct Simulation;

void install_statement_handlers(Simulation& sim);

}  // namespace trallis
