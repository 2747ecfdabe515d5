#include "platform/engine_calls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>

namespace trallis::engine_calls {

namespace {

struct FailedOpen {
    int error = 0;
    std::string file;
    int flags = 0;
};
thread_local FailedOpen open_failed;
thread_local int removal_failed = 0;
thread_local int read_failed = 0;
thread_local int write_failed = 0;
thread_local int flush_failed = 0;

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
using ReadCall = ssize_t (*)(int, void*, size_t);
using PreadCall = ssize_t (*)(int, void*, size_t, off_t);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
// The engine passes its offsets as 64-bit numbers.
static_assert(sizeof(off_t) == 8);
OpenCall system_open = nullptr;
CloseCall system_close = nullptr;
UnlinkCall system_unlink = nullptr;
ReadCall system_read = nullptr;
PreadCall system_pread = nullptr;
WriteCall system_write = nullptr;
PwriteCall system_pwrite = nullptr;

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

// A read or write that failed keeps its answer until the next forget(); one
// that a signal interrupted the engine makes again, so it is no failure.
ssize_t noted_failure(ssize_t rc, int& noted) {
    if (rc < 0 && errno != EINTR) noted = errno;
    return rc;
}

ssize_t noted_read(int fd, void* buf, size_t n) {
    return noted_failure(system_read(fd, buf, n), read_failed);
}
ssize_t noted_pread(int fd, void* buf, size_t n, off_t at) {
    return noted_failure(system_pread(fd, buf, n, at), read_failed);
}
ssize_t noted_write(int fd, const void* buf, size_t n) {
    return noted_failure(system_write(fd, buf, n), write_failed);
}
ssize_t noted_pwrite(int fd, const void* buf, size_t n, off_t at) {
    return noted_failure(system_pwrite(fd, buf, n, at), write_failed);
}

template <typename Call>
bool replace(sqlite3_vfs* vfs, const char* name, Call& system, Call noted) {
    system = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    return system &&
           vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(noted)) ==
               SQLITE_OK;
}

// The engine flushes its files by a call that it does not let us replace.
// Its files are opened through a stand-in for its own file layer (the
// default from then on), alike in all but the opening of a file: the
// stand-in's file keeps the engine's own right behind it and passes each
// method on to it, noting each flush that failed.
sqlite3_vfs* engine_vfs = nullptr;

// Laid over the block that the engine hands to its open, which it aligns as
// it aligns its own allocations (8 bytes): the stand-in asks no more of it.
// The engine's own file follows right behind, on a boundary of a pointer.
struct NotedFile {
    sqlite3_file base;
    sqlite3_file* own;
};
static_assert(alignof(NotedFile) <= 8 && sizeof(NotedFile) % alignof(void*) == 0);

sqlite3_file* own(sqlite3_file* f) { return reinterpret_cast<NotedFile*>(f)->own; }
const sqlite3_io_methods& of(sqlite3_file* f) { return *own(f)->pMethods; }

int noted_sync(sqlite3_file* f, int flags) {
    const int rc = of(f).xSync(own(f), flags);
    if (rc != SQLITE_OK) {
        // The engine keeps the answer of the failed flush as its file's
        // last error.
        int err = 0;
        if (of(f).xFileControl(own(f), SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK && err != 0)
            flush_failed = err;
    }
    return rc;
}

constexpr sqlite3_io_methods methods_of_version(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = [](sqlite3_file* f) { return of(f).xClose(own(f)); };
    m.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        return of(f).xRead(own(f), buf, n, at);
    };
    m.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        return of(f).xWrite(own(f), buf, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return of(f).xTruncate(own(f), size); };
    m.xSync = noted_sync;
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return of(f).xFileSize(own(f), size); };
    m.xLock = [](sqlite3_file* f, int level) { return of(f).xLock(own(f), level); };
    m.xUnlock = [](sqlite3_file* f, int level) { return of(f).xUnlock(own(f), level); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return of(f).xCheckReservedLock(own(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return of(f).xFileControl(own(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return of(f).xSectorSize(own(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return of(f).xDeviceCharacteristics(own(f));
    };
    if (version >= 2) {
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return of(f).xShmMap(own(f), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return of(f).xShmLock(own(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { of(f).xShmBarrier(own(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int remove) { return of(f).xShmUnmap(own(f), remove); };
    }
    if (version >= 3) {
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return of(f).xFetch(own(f), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
            return of(f).xUnfetch(own(f), at, page);
        };
    }
    return m;
}

// The stand-in's methods, by the version of the engine's that they stand in
// for: the engine asks a file for no method beyond its version.
constexpr sqlite3_io_methods noted_methods[] = {methods_of_version(1), methods_of_version(2),
                                                methods_of_version(3)};

int noted_file_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags,
                    int* out_flags) {
    auto* noted = reinterpret_cast<NotedFile*>(f);
    noted->own = reinterpret_cast<sqlite3_file*>(noted + 1);
    noted->own->pMethods = nullptr;
    const int rc = engine_vfs->xOpen(engine_vfs, name, noted->own, flags, out_flags);
    // The engine closes a file whose methods are set, opened or not.
    const sqlite3_io_methods* methods = noted->own->pMethods;
    noted->base.pMethods =
        methods ? &noted_methods[std::clamp(methods->iVersion, 1, 3) - 1] : nullptr;
    return rc;
}

bool note_flushes(sqlite3_vfs* vfs) {
    static sqlite3_vfs noted_vfs;
    engine_vfs = vfs;
    noted_vfs = *vfs;
    noted_vfs.pNext = nullptr;
    noted_vfs.zName = "trallis-noted";
    noted_vfs.szOsFile = static_cast<int>(sizeof(NotedFile)) + vfs->szOsFile;
    noted_vfs.xOpen = noted_file_open;
    return sqlite3_vfs_register(&noted_vfs, 1) == SQLITE_OK;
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
        all = replace(vfs, "read", system_read, &noted_read) && all;
        all = replace(vfs, "pread64", system_pread, &noted_pread) && all;
        all = replace(vfs, "write", system_write, &noted_write) && all;
        all = replace(vfs, "pwrite64", system_pwrite, &noted_pwrite) && all;
        return note_flushes(vfs) && all;
    }();
    (void)noted;
}

void forget() {
    open_failed = {};
    removal_failed = 0;
    read_failed = 0;
    write_failed = 0;
    flush_failed = 0;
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

std::error_code failed_read() { return answer(read_failed); }

std::error_code failed_write() { return answer(write_failed); }

std::error_code failed_flush() { return answer(flush_failed); }

}  // namespace trallis::engine_calls
