#include "cli/console_keys.h"

namespace trallis {

// Until completion and context help are built: `?` lists nothing (and is
// dropped), Tab and Space are typed as they are.
void context_help_key(Simulation&) {}

bool completion_key(Simulation&, char) { return true; }

}  // namespace trallis
