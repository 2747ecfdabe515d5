// What tells one state of a file from another without reading it: its
// inode, size and change time. A file replaced through a rename gets a new
// inode; one changed in place a new change time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "platform/outcome.h"

namespace trallis {

struct FileIdentity {
    unsigned long long inode = 0;
    long long size = -1;  // -1: no such file
    long long changed_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity file_identity(const std::filesystem::path& file);

// True when `p` names a regular file, through any links (with
// `Links::not_followed`, only when it is one itself and no link); false for
// a folder, a device, a broken link or nothing.
enum class Links { followed, not_followed };
bool is_file(const std::filesystem::path& p, Links links = Links::followed);

// What stands at `p`, in words for a message: "a file", "a folder", "a
// FIFO", "a device", "a socket", "nothing", and with `Links::not_followed`
// "a link".
std::string what_stands_at(const std::filesystem::path& p, Links links = Links::followed);
// The same words for a kind of file (st_mode) the system told.
std::string kind_in_words(mode_t mode);

// True when `a` and `b` are one file (or folder), by its device and inode,
// whatever paths lead to it (links, a second mount of a folder); false when
// either is missing.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// What the system says stands at `p` (its stat, or with `Links::not_followed`
// its lstat): none when nothing does (no such file, or a name on the way is
// no folder). Fails, about `p`, in the system's words when the system cannot
// tell (an I/O error, a loop of links, a folder that may not be searched):
// a lookup that fails is never an answer. The unchecked helpers above are
// for places where nothing is decided on the answer.
Outcome<std::optional<struct stat>> look_up(const std::filesystem::path& p,
                                            Links links = Links::followed);

// is_file() for decisions (links followed): fails as look_up fails.
Outcome<bool> regular_file_at(const std::filesystem::path& p);

// same_file() for decisions: false when either is not there; fails as
// look_up fails.
Outcome<bool> one_file(const std::filesystem::path& a, const std::filesystem::path& b);

// True when `path` (no link followed) names the file open as `fd`.
bool names_open_file(const std::filesystem::path& path, int fd);
// names_open_file() for decisions: false when nothing stands at `path`;
// fails as look_up fails.
Outcome<bool> open_file_at(const std::filesystem::path& path, int fd);

}  // namespace trallis
