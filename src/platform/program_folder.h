// Where the program keeps its data: the folder of the executable, or a
// per-user copy of it when that folder cannot be written (a system install).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

// The window program's executable, which the build lays out in the program
// folder beside its data (and lists among no shipped files).
inline constexpr const char* kWindowExecutable = "trallis";

struct ProgramFolder {
    std::filesystem::path folder;
    bool per_user_copy = false;
};

// The folder of the running executable (from /proc/self/exe, else from
// `argv0`).
[[nodiscard]] std::filesystem::path executable_folder(const char* argv0);

// The system's answer to whether `dir` may be written: 0 when it may,
// otherwise the error number of the check.
[[nodiscard]] int folder_write_error(const std::filesystem::path& dir);

// Whether a folder whose check of writing answered `write_error` (0 or an
// error number) may be written: true, or false when the system refuses
// writes there (no permission, a read-only file system). Any other answer
// (an I/O error, no folder there) is a failure of kind system naming `dir`:
// a folder the check could not look at is never taken for a read-only one.
[[nodiscard]] Outcome<bool> writable_by(int write_error, const std::filesystem::path& dir);

// What a start says of a program folder whose check of writing failed
// (`failure`, of writable_by or choose_program_folder).
[[nodiscard]] std::string unopened_folder_message(const Failure& failure);

// The folder the program works in: `installed` when it can be written,
// the per-user copy `user_data_home`/trallis when the system refuses writes
// there, or the failure of the check, naming `installed`. Writes nothing,
// so that the folder's lock is taken before anything is written into it.
[[nodiscard]] Outcome<ProgramFolder> choose_program_folder(
    const std::filesystem::path& installed, const std::filesystem::path& user_data_home);
// The same with the check's answer (folder_write_error) given.
[[nodiscard]] Outcome<ProgramFolder> choose_program_folder(
    const std::filesystem::path& installed, const std::filesystem::path& user_data_home,
    int write_error);

// Makes the per-user copy's folder (and the folders above it); only that,
// so that its lock can be taken there.
[[nodiscard]] Outcome<void> make_copy_folder(const std::filesystem::path& copy);

// Seeds the per-user copy `copy` from `installed`, or refreshes it: takes
// the files that the list of `installed` names (shipped_files.h) and nothing
// else that lies there, so that no lock, hidden file of a save or journal of
// another run comes in, and a file that need not be copied stops nothing.
// A shipped file is taken when the copy lacks it or when the installed one
// has changed since the copy took it, as the copy's record says, whatever the
// times of the copy's own files; without a record (a copy made by an earlier
// version, a damaged record) every one is taken again. The user's own
// folders config/ and user/ are never written over: a shipped file comes
// there only where the user has none. The window program's executable is
// not on the list: it runs from `installed`. A folder of the copy on the
// way to a shipped file that is a link (but for config/ and user/, which
// the user makes as the user likes) is refused before anything is written,
// named with where it leads: the copy's files are never written through a
// link into a folder elsewhere. Each file is written and
// flushed under a hidden name and renamed over the old one, never rewritten
// in place, so that a copy of the program that has it open keeps what it
// opened and a refresh cut off leaves the old file or the new one; a
// database taken again takes the place of the old one with nothing of the
// old one beside it. The record is written last, flushed, by the same rename,
// and names only files the disk holds. Call it with the copy's lock held.
// Returns the folders of the copy that it writes in (the copy first, each
// once), where a refresh cut off may have left its hidden files. Fails at the
// first file it cannot look up, read or write, naming it.
[[nodiscard]] Outcome<std::vector<std::filesystem::path>> refresh_program_copy(
    const std::filesystem::path& installed, const std::filesystem::path& copy);

// Copies the files and folders that the list of the program folder `from`
// names into the new folder `to`, for a tool that works in a throw-away
// copy: nothing else that lies there. Links are followed: the copy holds
// what a link to a file or a folder leads to, as files and folders of its
// own. Fails at the first listed file it cannot copy, naming it (a link
// loop, a broken link, what is no file).
[[nodiscard]] Outcome<void> copy_program_folder(const std::filesystem::path& from,
                                                const std::filesystem::path& to);

// $XDG_DATA_HOME, else ~/.local/share, the home being $HOME or, without it,
// the user's home in the password database; empty when neither names one.
std::filesystem::path user_data_home();
// $XDG_CONFIG_HOME, else ~/.config, likewise.
std::filesystem::path user_config_home();

}  // namespace trallis
