#include "cli/statement_parser.h"

#include "cli/simulation.h"

namespace trallis {

// Placeholder until the grammar walk lands: every line is refused.
bool statementpath_check(Simulation& sim, const std::string&) {
    sim.cmd_output = "syntax error, expecting <Statement>.";
    return false;
}

}  // namespace trallis
