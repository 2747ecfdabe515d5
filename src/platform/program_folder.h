// Where the program keeps its data: the folder of the executable, or a
// per-user copy of it when that folder cannot be written (a system install).
#pragma once

#include <filesystem>
#include <string>

namespace trallis {

struct ProgramFolder {
    std::filesystem::path folder;
    bool per_user_copy = false;
};

// The folder of the running executable (from /proc/self/exe, else from
// `argv0`).
[[nodiscard]] std::filesystem::path executable_folder(const char* argv0);

bool folder_writable(const std::filesystem::path& dir);

// The folder the program works in. When `installed` is not writable the
// program works in `user_data_home`/trallis, seeded from `installed` on the
// first run; shipped files are refreshed there when the installed copy is
// newer, and the user's own folders config/ and user/ are never overwritten.
// Throws std::filesystem::filesystem_error when the copy cannot be made.
ProgramFolder resolve_program_folder(const std::filesystem::path& installed,
                                     const std::filesystem::path& user_data_home);
// The same with the answer to "can the installed folder be written" given.
ProgramFolder resolve_program_folder(const std::filesystem::path& installed,
                                     const std::filesystem::path& user_data_home, bool writable);

// $XDG_DATA_HOME, else ~/.local/share, the home being $HOME or, without it,
// the user's home in the password database; empty when neither names one.
std::filesystem::path user_data_home();
// $XDG_CONFIG_HOME, else ~/.config, likewise.
std::filesystem::path user_config_home();

}  // namespace trallis
