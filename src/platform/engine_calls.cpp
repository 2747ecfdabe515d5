#include "platform/engine_calls.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>

namespace trallis::engine_calls {

namespace {

struct FailedOpen {
    int error = 0;
    std::string file;
    int flags = 0;
};
thread_local FailedOpen open_failed;
thread_local int removal_failed = 0;

// A file that the engine opened for reading alone after it could not open
// it for writing, by the number the system gave it. The engine's files
// belong to the process, not to the thread that called: one connection's
// shared memory serves the next, so these are kept for all threads.
struct HeldForReading {
    int fd = -1;
    std::string file;
    int error = 0;     // the answer of the try to open it for writing
    bool closed = false;
};
std::mutex held_mutex;
std::vector<HeldForReading> held;
std::atomic<bool> any_closed{false};

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using UnlinkCall = int (*)(const char*);
OpenCall system_open = nullptr;
CloseCall system_close = nullptr;
UnlinkCall system_unlink = nullptr;

int noted_open(const char* file, int flags, int mode) {
    const int fd = system_open(file, flags, mode);
    const int err = errno;
    const bool read_again = open_failed.error != 0 && open_failed.file == file &&
                            (flags & O_ACCMODE) == O_RDONLY &&
                            (open_failed.flags & O_ACCMODE) != O_RDONLY;
    if (fd >= 0) {
        const std::lock_guard<std::mutex> lock(held_mutex);
        // A number the system gives again: the file it was given to was
        // closed.
        std::erase_if(held, [fd](const HeldForReading& h) { return h.fd == fd && !h.closed; });
        if (read_again) held.push_back({fd, file, open_failed.error, false});
        open_failed = {};
    } else if (!read_again) {
        open_failed = {err, file, flags};
    }
    errno = err;
    return fd;
}

int noted_close(int fd) {
    const int rc = system_close(fd);
    const int err = errno;
    {
        const std::lock_guard<std::mutex> lock(held_mutex);
        for (HeldForReading& h : held)
            if (h.fd == fd && !h.closed) {
                h.closed = true;
                any_closed = true;
            }
    }
    errno = err;
    return rc;
}

int noted_unlink(const char* file) {
    const int rc = system_unlink(file);
    const int err = errno;
    removal_failed = rc == 0 ? 0 : err;
    errno = err;
    return rc;
}

template <typename Call>
bool replace(sqlite3_vfs* vfs, const char* name, Call& system, Call noted) {
    system = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    return system &&
           vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(noted)) ==
               SQLITE_OK;
}

std::error_code answer(int err) {
    return err ? std::error_code(err, std::generic_category()) : std::error_code();
}

}  // namespace

void note() {
    static const bool noted = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
            return false;
        bool all = replace(vfs, "open", system_open, &noted_open);
        all = replace(vfs, "close", system_close, &noted_close) && all;
        all = replace(vfs, "unlink", system_unlink, &noted_unlink) && all;
        return all;
    }();
    (void)noted;
}

void forget() {
    open_failed = {};
    removal_failed = 0;
    if (any_closed.exchange(false)) {
        const std::lock_guard<std::mutex> lock(held_mutex);
        std::erase_if(held, [](const HeldForReading& h) { return h.closed; });
    }
}

std::error_code failed_open() { return answer(open_failed.error); }

std::error_code opened_for_reading_alone(std::string_view file) {
    const std::lock_guard<std::mutex> lock(held_mutex);
    for (const HeldForReading& h : held)
        if (h.file == file) return answer(h.error);
    return {};
}

std::error_code failed_removal() { return answer(removal_failed); }

}  // namespace trallis::engine_calls
