// Whether a process of a given number is running, for files and folders
// named after the process that made them.
#pragma once

namespace trallis {

// True while a process of this number exists (of any user).
[[nodiscard]] bool process_running(long pid);

}  // namespace trallis
