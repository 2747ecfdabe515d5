#include "platform/writer_lock.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "platform/write_seam.h"

namespace trallis {

namespace {

// Opened for reading (for writing when it may not be read, as a file of
// mode 0200), never through a link, never waiting on a FIFO; nothing is
// read or written through it.
int open_for_lock(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

}  // namespace

WriterLock WriterLock::hold(const std::filesystem::path& file) {
    const int fd = open_for_lock(file);
    if (fd < 0) return {};
    // A lock of the open file, not of the process: a test of it from this
    // same process sees it held, as another process would.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return {};
    }
    return WriterLock(fd);
}

WriterLock WriterLock::hold(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return {};
    // The lock belongs to the open file, which the copy keeps open.
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return kept < 0 ? WriterLock() : WriterLock(kept);
}

Outcome<bool> WriterLock::of_file(const std::filesystem::path& file) const {
    return open_file_at(file, fd_.get());
}

namespace {

constexpr std::string_view kLockMark = "~trallis-lock";

Failure failed_with(int err, std::string words = {}) {
    Failure failure = Failure::of_system(std::error_code(err, std::generic_category()));
    if (!words.empty()) failure.reason = std::move(words);
    return failure;
}

}  // namespace

std::filesystem::path name_lock_file(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    // A long name is cut so that the lock's still fits in a folder; two
    // names alike that far share one lock, and take turns.
    name.resize(std::min(name.size(), kLongestName - 1 - kLockMark.size()));
    return file.parent_path() / ("." + name + std::string(kLockMark));
}

std::string locked_name(const std::string& lock_file_name) {
    if (lock_file_name.size() < 2 + kLockMark.size() || lock_file_name[0] != '.' ||
        lock_file_name.compare(lock_file_name.size() - kLockMark.size(), kLockMark.size(),
                               kLockMark) != 0)
        return {};
    return lock_file_name.substr(1, lock_file_name.size() - 1 - kLockMark.size());
}

Outcome<NameLock> NameLock::take(const std::filesystem::path& file,
                                 std::chrono::milliseconds wait) {
    const std::filesystem::path lock_file = name_lock_file(file);
    const std::string name = file.filename().string();
    // What stands at the lock's name, which no program of ours made, in
    // words; the lookup's failure when the system cannot tell what.
    const auto not_ours = [&]() -> Failure {
        const Outcome<std::optional<struct stat>> standing =
            look_up(lock_file, Links::not_followed);
        if (!standing) return standing.failure();
        const std::string what = *standing ? kind_in_words((*standing)->st_mode) : "nothing";
        const bool theirs = *standing && (*standing)->st_uid != ::geteuid();
        Failure failure = Failure::of(
            FailureKind::refused,
            lock_file.filename().string() + ", by which saves of " + name + " take turns, is " +
                what + (theirs ? " of another user" : "") + ", which no program of ours made");
        failure.error = std::make_error_code(std::errc::permission_denied);
        return failure;
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (!write_seam::may_write()) return Failure::of_system({});
        // Made here when no writer has made it yet, so that a step that
        // fails removes what it made. Never through a link, never waiting
        // on a FIFO.
        bool made = true;
        int fd = ::open(lock_file.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(lock_file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // Removed by its holder between the two opens: made anew.
            if (fd < 0 && errno == ENOENT) continue;
        }
        if (fd < 0) {
            const int err = errno;
            if (err == ELOOP) return not_ours();
            const Outcome<std::optional<struct stat>> standing =
                look_up(lock_file, Links::not_followed);
            if (!standing) return standing.failure();
            if (*standing && (!S_ISREG((*standing)->st_mode) || (*standing)->st_uid != ::geteuid()))
                return not_ours();
            return failed_with(err);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            if (made) (void)remove_unheld(lock_file);
            ::close(fd);
            return failed_with(err);
        }
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return not_ours();
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (locks_unsupported(err)) {
                // Nothing to take turns by here: the file goes again, when
                // it is still the one opened. A lookup that fails leaves it
                // for the next writer of the name or the recovery of its
                // folder, which take it over and remove it.
                if (const Outcome<bool> still = open_file_at(lock_file, fd); still && *still)
                    ::unlink(lock_file.c_str());
                ::close(fd);
                NameLock none;
                none.file_ = file;
                return none;
            }
            if (err != EWOULDBLOCK) {
                if (made) (void)remove_unheld(lock_file);
                ::close(fd);
                return failed_with(err);
            }
            ::close(fd);
            if (std::chrono::steady_clock::now() >= deadline)
                return failed_with(EAGAIN, "another program is saving " + name + " there");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Its last holder may have removed it between the open and the lock:
        // then the turn is taken at the name anew.
        const Outcome<bool> still = open_file_at(lock_file, fd);
        if (!still) {
            // Let go first: the lock file goes only while nobody holds it.
            ::close(fd);
            if (made) (void)remove_unheld(lock_file);
            return still.failure();
        }
        if (!*still) {
            ::close(fd);
            continue;
        }
        NameLock lock;
        lock.fd_ = OwnedFd(fd);
        lock.file_ = file;
        lock.lock_file_ = lock_file;
        return lock;
    }
}

NameLock& NameLock::operator=(NameLock&& other) noexcept {
    if (this != &other) {
        (void)let_go();
        fd_ = std::move(other.fd_);
        file_ = std::move(other.file_);
        lock_file_ = std::move(other.lock_file_);
    }
    return *this;
}

NameLock::~NameLock() { (void)let_go(); }

Outcome<void> NameLock::let_go() {
    if (!fd_.open()) return {};
    // Removed while it is held, and only when it is still the file locked:
    // a writer that opened it meanwhile finds it gone and takes a new one.
    // A writer stopped on the way leaves it to the next writer of the name.
    Outcome<void> gone;
    const Outcome<bool> still = open_file_at(lock_file_, fd_.get());
    if (!write_seam::may_write()) {
        gone = Failure::of_errno(write_seam::fault_error(), lock_file_);
    } else if (!still) {
        // Not known to be gone: left to the next writer or start.
        gone = still.failure();
    } else if (*still) {
        write_seam::note("remove", lock_file_);
        if (::unlink(lock_file_.c_str()) != 0 && !nothing_there(errno))
            gone = Failure::of_errno(errno, lock_file_);
    }
    fd_ = OwnedFd();
    return gone;
}

bool locks_unsupported(int error_number) {
    return error_number == ENOLCK || error_number == EOPNOTSUPP || error_number == ENOTSUP ||
           error_number == EINVAL;
}

bool writer_lock_held(const std::filesystem::path& file) {
    const int fd = open_for_lock(file);
    // Nothing there, or a link (which no writer makes), holds no lock; a
    // file that cannot be opened for another reason (an I/O error, no file
    // handle left) cannot be tested, and may be held.
    if (fd < 0) {
        const int err = errno;
        return !nothing_there(err) && err != ELOOP;
    }
    // A lock that cannot be tested (an I/O error) may be held: what it
    // guards is left alone. Where no locks are kept, none is held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && !locks_unsupported(errno);
    ::close(fd);
    return held;
}

Outcome<bool> remove_unheld(const std::filesystem::path& file) {
    if (!write_seam::may_write()) return Failure::of_errno(write_seam::fault_error(), file);
    const int fd = open_for_lock(file);
    if (fd < 0) {
        const int err = errno;
        if (nothing_there(err)) return true;
        return Failure::of_errno(err, file);
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || locks_unsupported(errno);
    // Not removed when the lookup fails: what it guards is left alone.
    Outcome<bool> removed = free ? open_file_at(file, fd) : Outcome<bool>(false);
    if (removed && *removed) {
        write_seam::note("remove", file);
        if (::unlink(file.c_str()) != 0 && !nothing_there(errno))
            removed = Failure::of_errno(errno, file);
    }
    ::close(fd);
    return removed;
}

}  // namespace trallis
