#include "platform/process_running.h"

#include <cerrno>

#include <signal.h>
#include <sys/types.h>

namespace trallis {

bool process_running(long pid) {
    if (pid <= 0) return false;
    // A process of another user answers "not permitted", yet it is there.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace trallis
