#include "platform/folder_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace trallis {

Outcome<FolderLock> FolderLock::take(const std::filesystem::path& folder) {
    // Not inherited by programs this one starts: a child still running after
    // the program ended would keep the folder locked.
    // O_NOFOLLOW: a link in the lock's place (dangling or not) is refused,
    // never followed to make or lock a file outside the folder.
    const int fd =
        ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Failure::of_system(std::error_code(errno, std::generic_category()));
    // A lock of the open file, not of the process: a second take in the same
    // process is refused as another process's would be.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return Failure::of_system(std::error_code(err, std::generic_category()));
    }
    return FolderLock(fd);
}

bool folder_in_use(const Failure& failure) {
    return failure.error == std::errc::operation_would_block ||
           failure.error == std::errc::resource_unavailable_try_again;
}

}  // namespace trallis
