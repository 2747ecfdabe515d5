/*
 * Looks up paths on disk. Each lookup first asks lookup_seam for an answer and calls the system
 * only when that answer is zero; a nonzero one is handled just like the system's errno. In the
 * lookups that return an Outcome, a path with nothing at it (ENOENT or ENOTDIR) comes back as an
 * empty optional or false, and any other error becomes a Failure naming the path. The identity
 * checks compare device and inode numbers taken from these lookups.
 */
#include "platform/file_identity.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/lookup_seam.h"

namespace trallis {

// Every type not matched above, character and block devices among them, is called "a device".
std::string kind_in_words(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

// ENOTDIR means some part of the path is not a folder, so nothing can be at the path, the same as
// a missing name.
bool nothing_there(int error_number) { return error_number == ENOENT || error_number == ENOTDIR; }

Outcome<std::optional<struct stat>> look_up(const std::filesystem::path& p, Links links) {
    struct stat st {};
    int err = lookup_seam::lookup_answer(p);
    if (err == 0) {
        // Links::not_followed uses lstat, which reports a link itself rather than its target.
        const int rc = links == Links::followed ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
        if (rc == 0) return std::optional<struct stat>(st);
        err = errno;
    }
    if (nothing_there(err)) return std::optional<struct stat>();
    return Failure::of_errno(err, p);
}

Outcome<std::optional<std::filesystem::path>> link_text(const std::filesystem::path& link) {
    using Text = std::optional<std::filesystem::path>;
    // readlink adds no terminating zero and writes at most the buffer's size, so the text is taken
    // by its length. The extra byte past PATH_MAX lets a full buffer be told as a cut text.
    std::vector<char> text(PATH_MAX + 1);
    ssize_t length = -1;
    int err = lookup_seam::lookup_answer(link);
    if (err == 0) {
        length = ::readlink(link.c_str(), text.data(), text.size());
        if (length < 0) err = errno;
    }
    if (err != 0) {
        if (nothing_there(err)) return Text();
        return Failure::of_errno(err, link);
    }
    // A text that fills the buffer may have been cut: no path is that long.
    if (static_cast<std::size_t>(length) >= text.size())
        return Failure::of_errno(ENAMETOOLONG, link);
    return Text(std::string(text.data(), static_cast<std::size_t>(length)));
}

Outcome<std::optional<std::filesystem::path>> resolved_path(const std::filesystem::path& p) {
    using Resolved = std::optional<std::filesystem::path>;
    int err = lookup_seam::lookup_answer(p);
    if (err == 0) {
        // realpath given a null buffer allocates its result, which is copied into the path and
        // then freed.
        if (char* resolved = ::realpath(p.c_str(), nullptr)) {
            Resolved path{std::filesystem::path(resolved)};
            std::free(resolved);
            return path;
        }
        err = errno;
    }
    if (nothing_there(err)) return Resolved();
    return Failure::of_errno(err, p);
}

Outcome<std::optional<std::vector<std::filesystem::path>>> folder_entries(
    const std::filesystem::path& folder) {
    using Entries = std::optional<std::vector<std::filesystem::path>>;
    // An empty folder is listed as ".", but the entries are still joined to the folder as given:
    // folder "" with entry "a" yields "a".
    const std::filesystem::path at = folder.empty() ? std::filesystem::path(".") : folder;
    int err = lookup_seam::lookup_answer(at);
    DIR* listing = err == 0 ? ::opendir(at.c_str()) : nullptr;
    if (err == 0 && listing == nullptr) err = errno;
    if (err != 0) {
        if (nothing_there(err)) return Entries();
        return Failure::of_errno(err, at);
    }
    std::vector<std::filesystem::path> entries;
    for (;;) {
        // readdir tells its end from its failure only by errno.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            err = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(folder / name);
    }
    ::closedir(listing);
    // A read that fails partway through the listing drops every entry gathered so far. The listing
    // has already been closed by then.
    if (err != 0) return Failure::of_errno(err, at);
    return Entries(std::move(entries));
}

// Returns 0 or the raw error number rather than an Outcome, so a missing file gives ENOENT here.
int access_answer(const std::filesystem::path& p, int mode) {
    if (const int err = lookup_seam::lookup_answer(p); err != 0) return err;
    return ::access(p.c_str(), mode) == 0 ? 0 : errno;
}

Outcome<bool> regular_file_at(const std::filesystem::path& p) {
    const Outcome<std::optional<struct stat>> standing = look_up(p);
    if (!standing) return standing.failure();
    return *standing && S_ISREG((*standing)->st_mode);
}

Outcome<bool> one_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const Outcome<std::optional<struct stat>> sa = look_up(a);
    if (!sa) return sa.failure();
    const Outcome<std::optional<struct stat>> sb = look_up(b);
    if (!sb) return sb.failure();
    // When both paths are missing, the answer is false.
    return *sa && *sb && (*sa)->st_dev == (*sb)->st_dev && (*sa)->st_ino == (*sb)->st_ino;
}

Outcome<bool> open_file_at(const std::filesystem::path& path, int fd) {
    struct stat open_file {};
    if (fd < 0) return false;
    if (::fstat(fd, &open_file) != 0) return Failure::of_errno(errno, path);
    // The path is looked up without following links, so an fd opened through a link never matches
    // the link's own inode.
    const Outcome<std::optional<struct stat>> named = look_up(path, Links::not_followed);
    if (!named) return named.failure();
    return *named && open_file.st_dev == (*named)->st_dev && open_file.st_ino == (*named)->st_ino;
}

// A failed lookup and a missing file both give a default-built identity. The change time is given
// in nanoseconds: 2 s and 5 ns give 2000000005.
FileIdentity identity_or_changed(const std::filesystem::path& file) {
    const Outcome<std::optional<struct stat>> standing = look_up(file);
    if (!standing || !*standing) return {};
    const struct stat& st = **standing;
    return {static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec, true};
}

}  // namespace trallis
