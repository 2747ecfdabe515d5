#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/read_seam.h"
#include "platform/write_seam.h"
#include "platform/writer_lock.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchMark = "~trallis-";

struct RoleWord {
    ScratchRole role;
    std::string_view word;
};
constexpr RoleWord kRoleWords[] = {
    {ScratchRole::new_copy, "new"},
    {ScratchRole::old_copy, "old"},
    {ScratchRole::set_list, "set"},
    {ScratchRole::journal, "journal"},
};

std::string_view role_word(ScratchRole role) {
    for (const RoleWord& r : kRoleWords)
        if (r.role == role) return r.word;
    return {};
}

// A failed write, with the system's reason (an I/O error when it gave none).
Failure write_failed(std::error_code reason) { return Failure::of_system(reason); }

std::error_code system_reason(int err) {
    return err ? std::error_code(err, std::generic_category()) : std::error_code();
}

// A step that the writers' seam stopped, with the error it answers.
Failure seam_refused() { return write_failed(system_reason(write_seam::fault_error())); }

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// fsync, again when a signal broke it off.
bool sync_fd(int fd, bool folder = false) {
    if (const int answer = write_seam::flush_answer(folder); answer != 0) {
        errno = answer;
        return false;
    }
    int rc = 0;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

}  // namespace

std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    bytes.reserve(total);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    return bytes;
}

namespace {

// Reads the whole file into `bytes`; 0, or the system's error number when it
// could not be read to its end (then `bytes` holds what was read). Only a
// regular file is read: a folder, a FIFO or a device is refused with EISDIR
// or EINVAL, as is a file that grows past `limit` bytes with EFBIG. With
// `own_only`, a link is not followed (ELOOP) and a file of another user is
// refused (EPERM).
int read_whole(const fs::path& file, std::string& bytes,
               std::size_t limit = static_cast<std::size_t>(-1), bool own_only = false) {
    bytes.clear();
    // Read straight into the string: the texts are read at every statement.
    // O_NONBLOCK: a FIFO in a file's place is refused, never waited on.
    const int fd =
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (own_only ? O_NOFOLLOW : 0));
    if (fd < 0) return errno ? errno : EIO;
    struct stat st {};
    int refused = 0;
    if (::fstat(fd, &st) != 0)
        refused = errno ? errno : EIO;
    else if (!S_ISREG(st.st_mode))
        refused = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (own_only && st.st_uid != ::geteuid())
        refused = EPERM;
    else if (static_cast<std::size_t>(st.st_size) > limit)
        refused = EFBIG;
    else  // a test may fail the read here, as the system would
        refused = read_seam::read_answer(file);
    if (refused != 0) {
        ::close(fd);
        return refused;
    }
    // One byte more than the file holds, so that its end is read without growing.
    bytes.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    int err = 0;
    for (;;) {
        // Past the size the file had (it grew): a piece at a time.
        if (got == bytes.size()) {
            if (got > limit) {
                err = EFBIG;
                break;
            }
            bytes.resize(got + 4096);
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno ? errno : EIO;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return err;
}

// A read that read_whole, `own_only` or not, gave up with `err`: a file too
// long (and with `own_only` a link or another user's file) is refused by the
// readers' own rule; the rest is the system's answer.
Failure read_failure(int err, bool own_only = false) {
    Failure failure = Failure::of_system(std::error_code(err, std::generic_category()));
    if (err == EFBIG || (own_only && (err == ELOOP || err == EPERM)))
        failure.kind = FailureKind::refused;
    return failure;
}

}  // namespace

std::string read_text(const fs::path& file) {
    std::string bytes;
    (void)read_whole(file, bytes);
    return bytes;
}

Outcome<std::string> read_text_checked(const fs::path& file, std::size_t limit) {
    std::string bytes;
    if (const int err = read_whole(file, bytes, limit); err != 0) return read_failure(err);
    return bytes;
}

std::string read_text_strict(const fs::path& file) {
    Outcome<std::string> bytes = read_text_checked(file);
    if (!bytes) throw FailureError(bytes.failure().about(file));
    return std::move(*bytes);
}

std::vector<std::string> read_lines_strict(const fs::path& file) {
    return lines_of(read_text_strict(file));
}

Outcome<std::string> read_own_file(const fs::path& file, std::size_t limit) {
    std::string bytes;
    if (const int err = read_whole(file, bytes, limit, true); err != 0)
        return read_failure(err, true);
    return bytes;
}

std::vector<std::string> read_lines(const fs::path& file) { return lines_of(read_text(file)); }

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        std::size_t end = nl == std::string::npos ? bytes.size() : nl;
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.emplace_back(bytes, start, stop - start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string new_scratch_token() {
    if (const std::string_view fixed = write_seam::fixed_token(); !fixed.empty())
        return std::string(fixed);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) | random();
    std::string token(16, '0');
    for (char& c : token) {
        c = kDigits[bits & 15];
        bits >>= 4;
    }
    return token;
}

fs::path scratch_file(const fs::path& file, ScratchRole role, std::string_view token) {
    return scratch_file(file, role, static_cast<long>(::getpid()), token);
}

fs::path scratch_file(const fs::path& file, ScratchRole role, long writer, std::string_view token) {
    // Built as text and made a path once: each statement names its scratch
    // files anew, and every path made on the way is parsed into its parts.
    const std::string& whole = file.native();
    const std::size_t slash = whole.rfind('/');
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view word = role_word(role);
    const std::string number = std::to_string(writer);
    std::string tail;
    tail.reserve(kScratchMark.size() + word.size() + number.size() + token.size() + 2);
    tail.append(kScratchMark).append(word).append("-").append(number);
    if (!token.empty()) tail.append("-").append(token);
    // A long name is cut so that the hidden one still fits in a folder.
    const std::size_t room = kLongestName - 1 - tail.size();
    const std::size_t name_size = std::min(whole.size() - name_at, room);
    std::string scratch;
    scratch.reserve(name_at + 1 + name_size + tail.size());
    scratch.append(whole, 0, name_at).append(".").append(whole, name_at, name_size).append(tail);
    return fs::path(std::move(scratch));
}

std::optional<ScratchName> parse_scratch_name(const std::string& name) {
    const auto mark = name.rfind(kScratchMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) return std::nullopt;
    const std::string rest = name.substr(mark + kScratchMark.size());
    const auto dash = rest.find('-');
    if (dash == std::string::npos) return std::nullopt;
    std::string digits = rest.substr(dash + 1);
    std::string token;
    if (const auto second = digits.find('-'); second != std::string::npos) {
        token = digits.substr(second + 1);
        digits.resize(second);
        if (token.size() != 16 || token.find_first_not_of("0123456789abcdef") != std::string::npos)
            return std::nullopt;
    }
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    for (const RoleWord& r : kRoleWords)
        if (rest.compare(0, dash, r.word) == 0 && dash == r.word.size())
            return ScratchName{name.substr(1, mark - 1), r.role, std::stol(digits), token};
    return std::nullopt;
}

namespace {

// Writes the bytes into the new file open as `fd` and, with `flush`,
// waits until the disk holds them: 0, or the system's error number.
int write_out(int fd, const std::string& bytes, Flush flush, const fs::path& file) {
    if (!write_all(fd, bytes)) return errno ? errno : EIO;
    if (flush == Flush::flushed) {
        write_seam::note("flush", file);
        if (!sync_fd(fd)) return errno ? errno : EIO;
    }
    return 0;
}

// Closes the new file open as `fd`: 0, or the system's error number. A
// file system may report a failed write only here (some network and FUSE
// ones send the bytes when the file is closed), so a close that fails is a
// write that failed.
int close_written(int fd) {
    int err = ::close(fd) == 0 ? 0 : (errno ? errno : EIO);
    if (const int answer = write_seam::close_answer(); answer != 0) err = answer;
    return err;
}

// Removes the new file that this writer made at `file`, after a step that
// failed: a cleanup that goes on without an answer. The file goes only
// while `held` is on it, or where the file system keeps no locks (`held`
// empty) as the writer made it. A lookup that fails leaves it where it
// stands: a hidden file of a writer goes at the next start's recovery.
void remove_failed_new_file(const fs::path& file, const WriterLock& held) {
    if (!held.held()) {
        remove_file(file);
        return;
    }
    if (const Outcome<bool> ours = held.of_file(file); ours && *ours) remove_file(file);
}

// The permissions a new file is made with (less the umask).
mode_t mode_of(Access access) { return access == Access::owner_only ? 0600 : 0666; }

// Locks the new file open as `fd` for its writer: 0, or the system's error
// number. A file system that keeps no locks gives none (and 0).
int lock_new(int fd, WriterLock& lock) {
    lock = WriterLock::hold(fd);
    if (lock.held()) return 0;
    const int err = errno;
    return locks_unsupported(err) ? 0 : err;
}

// write_exclusive where the file system makes unnamed files; none where it
// makes none (or the system's own view of open files is not there to link
// one from): the caller then makes it under its name.
std::optional<Outcome<void>> write_unnamed(const fs::path& file, const std::string& bytes,
                                           Flush flush, WriterLock& lock, Access access) {
    if (!write_seam::unnamed_files()) return std::nullopt;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_of(access));
    if (fd < 0) {
        const int err = errno;
        if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL) return std::nullopt;
        return Outcome<void>(write_failed(system_reason(err)));
    }
    write_seam::note("created", file);
    WriterLock held;
    int err = lock_new(fd, held);
    if (err == 0) err = write_out(fd, bytes, flush, file);
    if (err == 0 && !write_seam::may_write()) err = write_seam::fault_error();
    std::optional<Outcome<void>> done;
    bool linked = false;
    if (err != 0) {
        done = Outcome<void>(write_failed(system_reason(err)));
    } else {
        const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
        linked =
            ::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (linked)
            done = Outcome<void>();
        else if (errno != ENOENT && errno != EOPNOTSUPP && errno != EPERM)
            done = Outcome<void>(write_failed(system_reason(errno)));
    }
    // The file is linked in before it is closed (it is linked by its open
    // file), so a close that fails takes the name just linked away again.
    const int closed = close_written(fd);
    if (linked && closed != 0) {
        remove_failed_new_file(file, held);
        done = Outcome<void>(write_failed(system_reason(closed)));
    }
    if (done && *done) lock = std::move(held);
    return done;
}

// How often a writer makes a file anew under its name when a recovery
// removed it before the writer could lock it.
constexpr int kMakeAttempts = 8;

// write_exclusive where the file system makes no unnamed files: the file is
// made under its name and locked at once. Until it is locked a recovery may
// take it for a stopped writer's; it removes a file only while it holds it,
// so the writer then either waits for that moment to pass or finds the
// name gone, and makes the file again.
Outcome<void> write_named(const fs::path& file, const std::string& bytes, Flush flush,
                          WriterLock& lock, Access access) {
    for (int attempt = 1;; ++attempt) {
        if (!write_seam::may_write()) return seam_refused();
        // O_EXCL with O_NOFOLLOW: whatever stands at the name (a link, a
        // FIFO, another user's file) is refused, never written through.
        const int fd =
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                   mode_of(access));
        if (fd < 0) return write_failed(system_reason(errno));
        write_seam::note("created", file);
        WriterLock held;
        int err = lock_new(fd, held);
        for (int waited = 0; err == EWOULDBLOCK && waited < 1000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            err = lock_new(fd, held);
        }
        if (err == 0) {
            // Removed and made anew by someone else before it was locked?
            const Outcome<bool> still = open_file_at(file, fd);
            if (!still) {
                ::close(fd);
                // Without a lock nothing tells that the name is still this
                // writer's file.
                if (held.held()) remove_failed_new_file(file, held);
                return still.failure();
            }
            if (!*still) {
                ::close(fd);
                if (attempt < kMakeAttempts) continue;
                return write_failed(system_reason(EAGAIN));
            }
        }
        if (err == 0) err = write_out(fd, bytes, flush, file);
        if (const int closed = close_written(fd); closed != 0 && err == 0) err = closed;
        if (err == 0) {
            lock = std::move(held);
            return {};
        }
        remove_failed_new_file(file, held);
        return write_failed(system_reason(err));
    }
}

}  // namespace

Outcome<void> write_exclusive(const fs::path& file, const std::string& bytes, Flush flush,
                              WriterLock& lock, Placing placing, Access access) {
    if (!write_seam::may_write()) return seam_refused();
    if (auto unnamed = write_unnamed(file, bytes, flush, lock, access)) return std::move(*unnamed);
    if (placing == Placing::at_once) return write_named(file, bytes, flush, lock, access);
    // Whole whenever it stands under its name: written beside it, then
    // renamed there (never over anything).
    const fs::path copy = scratch_file(file, ScratchRole::new_copy, new_scratch_token());
    WriterLock held;
    if (Outcome<void> written = write_named(copy, bytes, flush, held, access); !written)
        return written;
    if (Outcome<void> renamed = rename_aside(copy, file); !renamed) {
        remove_failed_new_file(copy, held);
        return renamed;
    }
    lock = std::move(held);
    return {};
}

Outcome<void> flush_folder(const fs::path& folder) {
    if (!write_seam::may_write()) return seam_refused();
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    write_seam::note("flush folder", dir);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return write_failed(system_reason(errno));
    const bool ok = sync_fd(fd, true);
    const int err = errno;
    ::close(fd);
    // Some file systems (shared folders of virtual machines, some network and
    // FUSE file systems) cannot flush a folder and say so: the renames are
    // then as safe as they can make them.
    if (ok || err == EINVAL || err == ENOTSUP) return {};
    return write_failed(system_reason(err));
}

Outcome<void> rename_file(const fs::path& from, const fs::path& to) {
    if (!write_seam::may_rename()) return seam_refused();
    write_seam::note("rename", from, to);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return write_failed(ec);
    return {};
}

Outcome<void> rename_aside(const fs::path& from, const fs::path& to) {
    if (!write_seam::may_rename()) return seam_refused();
    write_seam::note("rename", from, to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // A file system that cannot rename without replacing: the name is
    // checked first, and a name that cannot be looked at is never taken
    // for a free one.
    if (errno != EINVAL && errno != ENOSYS) return write_failed(system_reason(errno));
    const Outcome<std::optional<struct stat>> standing = look_up(to, Links::not_followed);
    if (!standing) return standing.failure();
    if (*standing) return write_failed(system_reason(EEXIST));
    if (::rename(from.c_str(), to.c_str()) != 0) return write_failed(system_reason(errno));
    return {};
}

void remove_file(const fs::path& file) {
    if (!write_seam::may_write()) return;
    write_seam::note("remove", file);
    // Best effort, as the callers need it: a removal that fails is not told.
    std::error_code ec;
    fs::remove(file, ec);
}

namespace {

Outcome<void> replace_file(const fs::path& file, const std::string& bytes, Flush flush) {
    const fs::path scratch = scratch_file(file, ScratchRole::new_copy, new_scratch_token());
    WriterLock lock;
    // A failure names the file being replaced, not the hidden new copy.
    if (Outcome<void> written = write_exclusive(scratch, bytes, flush, lock); !written)
        return written.failure().about(file);
    if (Outcome<void> renamed = rename_file(scratch, file); !renamed) {
        remove_file(scratch);
        return renamed.failure().about(file);
    }
    // The new file stands either way; only a flushed write waits for its name.
    if (flush == Flush::cached) return {};
    const fs::path folder = file.parent_path();
    if (Outcome<void> flushed = flush_folder(folder); !flushed)
        return flushed.failure().about(folder.empty() ? fs::path(".") : folder);
    return {};
}

}  // namespace

Outcome<void> write_text(const fs::path& file, const std::string& bytes) {
    return replace_file(file, bytes, Flush::cached);
}

Outcome<void> write_lines(const fs::path& file, const std::vector<std::string>& lines) {
    return write_text(file, crlf_lines(lines));
}

Outcome<void> copy_text_file(const fs::path& from, const fs::path& to) {
    // A source that cannot be looked at is told in the system's words,
    // never as one that is not there.
    const Outcome<bool> file = regular_file_at(from);
    if (!file) return file.failure();
    if (!*file) return Failure::of(FailureKind::missing, "no file " + from.string());
    Outcome<std::string> bytes = read_text_checked(from);
    if (!bytes) return bytes.failure().about(from);
    return write_text(to, *bytes);
}

void check_written(const Outcome<void>& written, const fs::path& file) {
    if (!written) throw FailureError(written.failure().about(file));
}

std::string join_crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

}  // namespace trallis
