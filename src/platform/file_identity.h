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

// The one rule of every lookup of a path: the system's answer `error_number`
// means that nothing stands there when it is ENOENT (no such file) or
// ENOTDIR (a name on the way is no folder); any other answer (an I/O error,
// a loop of links, a folder that may not be searched, a name too long) is a
// failure, told in the system's words and naming the path, never an answer.
[[nodiscard]] bool nothing_there(int error_number);

// What the system says stands at `p` (its stat, or with `Links::not_followed`
// its lstat): none when nothing does. Fails, about `p`, as the rule above
// says. The unchecked helpers above are for places where nothing is decided
// on the answer.
Outcome<std::optional<struct stat>> look_up(const std::filesystem::path& p,
                                            Links links = Links::followed);

// The text of the link at `link` (its readlink). Fails, about the link, in
// the system's words (not a link: "Invalid argument").
Outcome<std::filesystem::path> link_text(const std::filesystem::path& link);

// `p` with every link and ".." resolved as the system resolves them (its
// realpath); none when nothing stands there. Fails, about `p`, as look_up.
Outcome<std::optional<std::filesystem::path>> resolved_path(const std::filesystem::path& p);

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
