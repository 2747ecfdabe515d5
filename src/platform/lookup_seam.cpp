#include "platform/lookup_seam.h"

namespace trallis::lookup_seam {

// Weak, so that a program may bring its own (only tests do); the program
// itself looks at every path.
[[gnu::weak]] int lookup_answer(const std::filesystem::path&) { return 0; }

}  // namespace trallis::lookup_seam
