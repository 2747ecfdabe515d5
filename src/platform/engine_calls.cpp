#include "platform/engine_calls.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sqlite3.h>

namespace trallis::engine_calls {

namespace {

struct FailedOpen {
    int error = 0;
    std::string file;
    int flags = 0;
    // The second try, for reading alone, went through.
    bool read_alone = false;
};
thread_local FailedOpen open_failed;
thread_local int removal_failed = 0;

using OpenCall = int (*)(const char*, int, int);
using UnlinkCall = int (*)(const char*);
OpenCall system_open = nullptr;
UnlinkCall system_unlink = nullptr;

int noted_open(const char* file, int flags, int mode) {
    const int fd = system_open(file, flags, mode);
    const int err = errno;
    const bool read_again = open_failed.error != 0 && !open_failed.read_alone &&
                            open_failed.file == file && (flags & O_ACCMODE) == O_RDONLY &&
                            (open_failed.flags & O_ACCMODE) != O_RDONLY;
    if (fd >= 0) {
        if (read_again)
            open_failed.read_alone = true;
        else
            open_failed = {};
        return fd;
    }
    if (!read_again) open_failed = {err, file, flags};
    errno = err;
    return fd;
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
        const bool opens = replace(vfs, "open", system_open, &noted_open);
        const bool removals = replace(vfs, "unlink", system_unlink, &noted_unlink);
        return opens && removals;
    }();
    (void)noted;
}

void forget() {
    open_failed = {};
    removal_failed = 0;
}

std::error_code failed_open() { return answer(open_failed.read_alone ? 0 : open_failed.error); }

std::error_code opened_for_reading_alone() {
    return answer(open_failed.read_alone ? open_failed.error : 0);
}

std::error_code failed_removal() { return answer(removal_failed); }

}  // namespace trallis::engine_calls
