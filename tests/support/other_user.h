// Steps run as another user than the test's: as root, whom no file mode
// stops, in a child process with the rights of the user of none (65534).
#pragma once

#include <filesystem>
#include <functional>

namespace trallis::test {

// The user and group the steps run as when the test runs as root.
inline constexpr unsigned kOtherUser = 65534;

// Runs `steps` in a child process, as kOtherUser when the test runs as root
// (as the test's own user otherwise), and returns what they return (0 to
// 255), or -1 when the child could not run or ended otherwise.
int run_as_other_user(const std::function<int()>& steps);
// The same, but returns the child's number at once (-1 when it could not
// start), for the caller to wait for: one that stops itself at a hold
// point (write_faults.h) may then be killed there.
int start_as_other_user(const std::function<int()>& steps);

// Gives `path` to kOtherUser when the test runs as root, so that the steps
// above may write there.
void give_to_other_user(const std::filesystem::path& path);

// Makes `top` a folder every user may enter and read, and in it the folder
// `top`/shared, which every user may write (sticky, as /tmp is, unless
// `sticky` is false); returns that folder.
std::filesystem::path shared_folder_in(const std::filesystem::path& top, bool sticky = true);

}  // namespace trallis::test
