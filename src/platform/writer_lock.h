// The lock that a writer holds on the files of a set while it writes them,
// so that recovery tells the files of a running writer from those of one
// that stopped, whatever process now has the stopped writer's number (after
// a reboot numbers belong to unrelated processes).
#pragma once

#include <filesystem>

#include "platform/owned_fd.h"

namespace trallis {

class WriterLock {
public:
    WriterLock() = default;
    // Locks `file` (no link followed) for as long as the lock lives; an
    // empty lock, with the reason in errno, when it cannot. The lock stays
    // with the file through renames.
    static WriterLock hold(const std::filesystem::path& file);
    // Locks the file open as `fd` (which the caller keeps and closes).
    static WriterLock hold(int fd);

    [[nodiscard]] bool held() const { return fd_.open(); }
    // True when the file at `file` (no link followed) is the locked one.
    [[nodiscard]] bool is_of(const std::filesystem::path& file) const;

private:
    explicit WriterLock(int fd) : fd_(fd) {}
    OwnedFd fd_;
};

// True while a writer holds the lock of `file` (this process's own locks
// count as well).
[[nodiscard]] bool writer_lock_held(const std::filesystem::path& file);

// True for the answers of a file system that keeps no locks (some network
// and FUSE file systems): the writers go on there without them, as safe as
// such a folder allows.
[[nodiscard]] bool locks_unsupported(int error_number);

}  // namespace trallis
