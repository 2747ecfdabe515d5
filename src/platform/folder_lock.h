// One running copy per program folder: an exclusive lock on a file in the
// folder, held for the life of the process. The system drops it when the
// process ends, however it ends, so a killed copy never leaves the folder
// locked.
#pragma once

#include <filesystem>
#include "platform/outcome.h"
#include "platform/owned_fd.h"

namespace trallis {

// The file that carries the lock; it stays in the folder, empty.
inline constexpr const char* kLockFile = "trallis.lock";

class FolderLock {
public:
    // Tries to take the lock of `folder`, without waiting; fails with the
    // system's answer when it cannot (see folder_in_use).
    static Outcome<FolderLock> take(const std::filesystem::path& folder);

    [[nodiscard]] bool held() const { return fd_.open(); }

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    OwnedFd fd_;
};

// True when a lock was not taken because another process (or another lock
// of this one) holds the folder.
[[nodiscard]] bool folder_in_use(const Failure& failure);

}  // namespace trallis
