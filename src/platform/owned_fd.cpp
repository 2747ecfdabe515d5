#include "platform/owned_fd.h"

#include <unistd.h>

namespace trallis {

void OwnedFd::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace trallis
