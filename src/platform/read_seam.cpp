#include "platform/read_seam.h"

namespace trallis::read_seam {

// Weak, so that a program may bring its own (only tests do); the program
// itself reads every file.
[[gnu::weak]] int read_answer(const std::filesystem::path&) { return 0; }

}  // namespace trallis::read_seam
