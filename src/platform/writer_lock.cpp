#include "platform/writer_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trallis {

namespace {

// Opened for reading (for writing when it may not be read, as a file of
// mode 0200), never through a link, never waiting on a FIFO; nothing is
// read or written through it.
int open_for_lock(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

}  // namespace

WriterLock WriterLock::hold(const std::filesystem::path& file) {
    const int fd = open_for_lock(file);
    if (fd < 0) return {};
    // A lock of the open file, not of the process: a test of it from this
    // same process sees it held, as another process would.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return {};
    }
    return WriterLock(fd);
}

WriterLock WriterLock::hold(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return {};
    // The lock belongs to the open file, which the copy keeps open.
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return kept < 0 ? WriterLock() : WriterLock(kept);
}

bool WriterLock::is_of(const std::filesystem::path& file) const {
    struct stat held_file {};
    struct stat named {};
    return fd_.open() && ::fstat(fd_.get(), &held_file) == 0 &&
           ::lstat(file.c_str(), &named) == 0 && held_file.st_dev == named.st_dev &&
           held_file.st_ino == named.st_ino;
}

bool locks_unsupported(int error_number) {
    return error_number == ENOLCK || error_number == EOPNOTSUPP || error_number == ENOTSUP ||
           error_number == EINVAL;
}

bool writer_lock_held(const std::filesystem::path& file) {
    const int fd = open_for_lock(file);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace trallis
