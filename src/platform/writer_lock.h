// The lock that a writer holds on the files of a set while it writes them,
// so that recovery tells the files of a running writer from those of one
// that stopped, whatever process now has the stopped writer's number (after
// a reboot numbers belong to unrelated processes).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/outcome.h"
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
    // Whether the file at `file` (no link followed) is the locked one;
    // fails when the system cannot tell.
    [[nodiscard]] Outcome<bool> of_file(const std::filesystem::path& file) const;

private:
    explicit WriterLock(int fd) : fd_(fd) {}
    OwnedFd fd_;
};

// The turn of one writer at a name of a folder: the writers of saved work
// that name a file there (a save, the put-back of a save, the recovery of a
// stopped one) hold it from their first step to their last, one at a time.
// It is the lock of a hidden file ".NAME~trallis-lock" beside the file,
// made when the turn is taken (removed again when the lock cannot be taken)
// and removed, while it is held, as it is let go; the system lets go of it
// when its writer ends, however it ends, and the next writer of the name
// (or the recovery of its folder) then takes the file over and removes it
// in turn.
class NameLock {
public:
    NameLock() = default;
    NameLock(NameLock&&) noexcept = default;
    NameLock& operator=(NameLock&& other) noexcept;
    ~NameLock();

    // Takes the turn at `file`'s name, waiting up to `wait` while another
    // writer (of this process or another) holds it. Fails with EAGAIN and
    // the words "another program is saving NAME there" when the wait ran
    // out, or refused when the lock's name holds what no writer of ours
    // made (a FIFO, a folder, a link, another user's file), in words that
    // say what. On a file system that keeps no locks the writer goes on
    // without one (an empty lock).
    static Outcome<NameLock> take(const std::filesystem::path& file,
                                  std::chrono::milliseconds wait);

    [[nodiscard]] bool held() const { return fd_.open(); }
    // The name of `file` that the lock stands for.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    // Lets go of the turn now, removing its file; fails, naming the file,
    // when it is still there or may be (its lookup or removal failed), for
    // the next writer of the name or the recovery of its folder to remove.
    Outcome<void> let_go();

private:
    OwnedFd fd_;
    std::filesystem::path file_, lock_file_;
};

// How long a writer of saved work waits for another writer of the same name.
inline constexpr std::chrono::milliseconds kNameLockWait{3000};

// The lock file of `file`'s name.
std::filesystem::path name_lock_file(const std::filesystem::path& file);
// The file name a lock file's name stands for; empty for any other name.
std::string locked_name(const std::string& lock_file_name);

// True while a writer holds the lock of `file` (this process's own locks
// count as well), and when the lock cannot be tested (an I/O error).
[[nodiscard]] bool writer_lock_held(const std::filesystem::path& file);

// Removes `file` unless a writer holds its lock: the lock is taken for the
// removal and the file removed while it is held, only when the name still
// names the file locked. A writer that locked it first keeps it; one that
// locks it after finds its name gone (and makes it anew). True when it was
// removed or was not there, false when a writer holds it (or its name came
// to name another file meanwhile); fails, naming it, when it could not be
// opened, looked up or removed, and it stays, or may.
Outcome<bool> remove_unheld(const std::filesystem::path& file);

// True for the answers of a file system that keeps no locks (some network
// and FUSE file systems): the writers go on there without them, as safe as
// such a folder allows.
[[nodiscard]] bool locks_unsupported(int error_number);

}  // namespace trallis
