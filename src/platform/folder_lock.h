// One running copy per program folder: an exclusive lock on a file in the
// folder, held for the life of the process. The system drops it when the
// process ends, however it ends, so a killed copy never leaves the folder
// locked.
#pragma once

#include <filesystem>
#include <system_error>

#include "platform/owned_fd.h"

namespace trallis {

// The file that carries the lock; it stays in the folder, empty.
inline constexpr const char* kLockFile = "trallis.lock";

class FolderLock {
public:
    // Tries to take the lock of `folder`, without waiting.
    [[nodiscard]] static FolderLock take(const std::filesystem::path& folder);

    [[nodiscard]] bool held() const { return fd_.open(); }
    // Another process (or another lock of this one) holds the folder.
    [[nodiscard]] bool in_use() const;
    // Why the lock was not taken; empty when it was.
    [[nodiscard]] const std::error_code& error() const { return error_; }

private:
    FolderLock(int fd, std::error_code error) : fd_(fd), error_(error) {}
    OwnedFd fd_;
    std::error_code error_;
};

}  // namespace trallis
