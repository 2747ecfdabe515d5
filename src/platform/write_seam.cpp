#include "platform/write_seam.h"

#include <cerrno>

namespace trallis::write_seam {

// Weak, so that a program may bring its own (only tests do); the program
// itself goes ahead with every step.
[[gnu::weak]] bool may_write() { return true; }
[[gnu::weak]] bool may_rename() { return true; }
[[gnu::weak]] int fault_error() { return EIO; }
[[gnu::weak]] int flush_answer(bool) { return 0; }
[[gnu::weak]] int close_answer() { return 0; }
[[gnu::weak]] bool unnamed_files() { return true; }
[[gnu::weak]] std::string_view fixed_token() { return {}; }
[[gnu::weak]] void note(std::string_view, const std::filesystem::path&,
                        const std::filesystem::path&) {}

}  // namespace trallis::write_seam
