// Where the program keeps its data: the folder of the executable, or a
// per-user copy of it when that folder cannot be written (a system install).
#pragma once

#include <filesystem>
#include <string>

#include "platform/outcome.h"

namespace trallis {

// The window program's executable, which the build lays out in the program
// folder beside its data.
inline constexpr const char* kWindowExecutable = "trallis";

struct ProgramFolder {
    std::filesystem::path folder;
    bool per_user_copy = false;
};

// The folder of the running executable (from /proc/self/exe, else from
// `argv0`).
[[nodiscard]] std::filesystem::path executable_folder(const char* argv0);

bool folder_writable(const std::filesystem::path& dir);

// The folder the program works in: `installed` when it can be written,
// otherwise the per-user copy `user_data_home`/trallis. Writes nothing, so
// that the folder's lock is taken before anything is written into it.
[[nodiscard]] ProgramFolder choose_program_folder(const std::filesystem::path& installed,
                                                  const std::filesystem::path& user_data_home);
// The same with the answer to "can the installed folder be written" given.
[[nodiscard]] ProgramFolder choose_program_folder(const std::filesystem::path& installed,
                                                  const std::filesystem::path& user_data_home,
                                                  bool writable);

// Makes the per-user copy's folder (and the folders above it); only that,
// so that its lock can be taken there.
[[nodiscard]] Outcome<void> make_copy_folder(const std::filesystem::path& copy);

// Seeds the per-user copy `copy` from `installed`, or refreshes the shipped
// files that are newer in `installed`; the user's own folders config/ and
// user/ are never overwritten. The window program's executable is not
// copied: it runs from `installed` and nothing reads it from the copy. Each
// file is written under a scratch name and renamed over the old one, never
// rewritten in place, so that a copy of the program that has it open keeps
// what it opened and a refresh stopped on the way leaves the old file or the
// new one. Call it with the copy's lock held.
// Fails at the first file it cannot copy, naming it.
[[nodiscard]] Outcome<void> refresh_program_copy(const std::filesystem::path& installed,
                                                 const std::filesystem::path& copy);

// Copies the program folder `from` into the new folder `to`, for a tool that
// works in a throw-away copy: everything but the window program's
// executable, which no tool runs. Links are followed: the copy holds what a
// link to a file or a folder leads to, as files and folders of its own. Fails
// at the first file it cannot copy, naming it; a link that leads back into a
// folder being copied (or into the copy) is refused by its name, as is
// anything that is neither a file nor a folder.
[[nodiscard]] Outcome<void> copy_program_folder(const std::filesystem::path& from,
                                                const std::filesystem::path& to);

// $XDG_DATA_HOME, else ~/.local/share, the home being $HOME or, without it,
// the user's home in the password database; empty when neither names one.
std::filesystem::path user_data_home();
// $XDG_CONFIG_HOME, else ~/.config, likewise.
std::filesystem::path user_config_home();

}  // namespace trallis
