/*
 * Passes the raw typed line to the help and completion builders and appends their text to the
 * console; completion also returns whether the typed key stays.
 */
#include "cli/console_keys.h"

#include "cli/console.h"
#include "completion/completion_key.h"
#include "completion/help_key.h"
#include "simulation/simulation.h"

namespace trallis {

void context_help_key(Simulation& sim) {
    console_append(sim, help_key_output(sim, raw_typed_line(sim)));
}

bool completion_key(Simulation& sim, char key) {
    const CompletionKeyOutcome outcome = completion_key_outcome(sim, key, raw_typed_line(sim));
    console_append(sim, outcome.append);
    return outcome.insert_key;
}

}  // namespace trallis
