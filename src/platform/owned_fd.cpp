#include "platform/owned_fd.h"

#include <sys/file.h>
#include <unistd.h>

namespace trallis {

void OwnedFd::close() {
    if (fd_ < 0) return;
    // The lock it carries is let go of first: a close that the system
    // answers with an error (interrupted, say) may leave the file open, and
    // the lock with it.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace trallis
