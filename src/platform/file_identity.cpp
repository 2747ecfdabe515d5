#include "platform/file_identity.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace trallis {

FileIdentity file_identity(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

bool is_file(const std::filesystem::path& p, Links links) {
    struct stat st {};
    const int rc = links == Links::followed ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
    return rc == 0 && S_ISREG(st.st_mode);
}

std::string what_stands_at(const std::filesystem::path& p, Links links) {
    struct stat st {};
    const int rc = links == Links::followed ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
    return rc != 0 ? "nothing" : kind_in_words(st.st_mode);
}

std::string kind_in_words(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

Outcome<std::optional<struct stat>> look_up(const std::filesystem::path& p, Links links) {
    struct stat st {};
    const int rc = links == Links::followed ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
    if (rc == 0) return std::optional<struct stat>(st);
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return std::optional<struct stat>();
    return Failure::of_errno(err, p);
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
    return *sa && *sb && (*sa)->st_dev == (*sb)->st_dev && (*sa)->st_ino == (*sb)->st_ino;
}

bool names_open_file(const std::filesystem::path& path, int fd) {
    struct stat open_file {};
    struct stat named {};
    return fd >= 0 && ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

Outcome<bool> open_file_at(const std::filesystem::path& path, int fd) {
    struct stat open_file {};
    if (fd < 0) return false;
    if (::fstat(fd, &open_file) != 0) return Failure::of_errno(errno, path);
    const Outcome<std::optional<struct stat>> named = look_up(path, Links::not_followed);
    if (!named) return named.failure();
    return *named && open_file.st_dev == (*named)->st_dev && open_file.st_ino == (*named)->st_ino;
}

}  // namespace trallis
