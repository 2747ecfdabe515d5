// The lookups of paths (a stat, an lstat, the reading of a link, the
// resolving of a path, the listing of a folder, the check of access), each
// asked of the lookups' seam first (lookup_seam.h), and the one rule by which
// their answers are judged: nothing stands there, something does, or the
// system could not tell, which is a failure in its words, never an answer.
// Every helper here gives that failure back; one whose answer may be taken
// as "changed" or "not known" says so in its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/outcome.h"

namespace trallis {

enum class Links { followed, not_followed };

// The words for a kind of file (st_mode) the system told, for a message:
// "a file", "a folder", "a FIFO", "a link", "a socket", "a device".
std::string kind_in_words(mode_t mode);

// The one rule of every lookup of a path: the system's answer `error_number`
// means that nothing stands there when it is ENOENT (no such file) or
// ENOTDIR (a name on the way is no folder); any other answer (an I/O error,
// a loop of links, a folder that may not be searched, a name too long) is a
// failure, told in the system's words and naming the path, never an answer.
[[nodiscard]] bool nothing_there(int error_number);

// What the system says stands at `p` (its stat, or with `Links::not_followed`
// its lstat): none when nothing does. Fails, about `p`, as the rule above
// says.
Outcome<std::optional<struct stat>> look_up(const std::filesystem::path& p,
                                            Links links = Links::followed);

// The text of the link at `link` (its readlink); none when nothing stands
// there. Fails, about the link, as look_up fails (what stands there is no
// link: "Invalid argument").
Outcome<std::optional<std::filesystem::path>> link_text(const std::filesystem::path& link);

// `p` with every link and ".." resolved as the system resolves them (its
// realpath); none when nothing stands there. Fails, about `p`, as look_up.
Outcome<std::optional<std::filesystem::path>> resolved_path(const std::filesystem::path& p);

// The entries of the folder `folder` (its listing, "." and ".." left out),
// as paths in it; none when no folder stands there. Fails, about the
// folder, as look_up fails, and when the listing stops on an error: a part
// of a listing is never taken for the whole.
Outcome<std::optional<std::vector<std::filesystem::path>>> folder_entries(
    const std::filesystem::path& folder);

// The system's answer to whether `p` may be used as `mode` says (R_OK, W_OK,
// X_OK, as access() takes them): 0 when it may, otherwise the error number,
// for the caller to judge by its own rule.
[[nodiscard]] int access_answer(const std::filesystem::path& p, int mode);

// Whether a regular file stands at `p` (links followed): false for a
// folder, a device, a broken link or nothing. Fails as look_up fails.
Outcome<bool> regular_file_at(const std::filesystem::path& p);

// Whether `a` and `b` are one file (or folder), by its device and inode,
// whatever paths lead to it (links, a second mount of a folder): false when
// either is not there. Fails as look_up fails.
Outcome<bool> one_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `path` (no link followed) names the file open as `fd`: false when
// nothing stands there (or `fd` is no open file). Fails as look_up fails.
Outcome<bool> open_file_at(const std::filesystem::path& path, int fd);

// What tells one state of a file from another without reading it: its
// inode, size and change time. A file replaced through a rename gets a new
// inode; one changed in place a new change time. For a cache of what a file
// holds: an identity that is not known (no file there, or a lookup that
// failed) equals none, itself included, so the file counts as changed and
// is read or written again.
struct FileIdentity {
    unsigned long long inode = 0;
    long long size = 0;
    long long changed_ns = 0;
    bool known = false;
    bool operator==(const FileIdentity& other) const {
        return known && other.known && inode == other.inode && size == other.size &&
               changed_ns == other.changed_ns;
    }
};
// The identity of the file at `file` (links followed), not known when the
// lookup fails or finds nothing: then the file counts as changed.
FileIdentity identity_or_changed(const std::filesystem::path& file);

}  // namespace trallis
