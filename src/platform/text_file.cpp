#include "platform/text_file.h"

#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/write_seam.h"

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

// A failed write: records the reason (an I/O error when the system gave
// none) for a caller that asked for it.
bool write_failed(std::error_code* why, std::error_code reason) {
    if (why) *why = reason ? reason : std::make_error_code(std::errc::io_error);
    return false;
}

std::error_code system_reason(int err) {
    return err ? std::error_code(err, std::generic_category()) : std::error_code();
}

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
bool sync_fd(int fd) {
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

std::string read_text(const fs::path& file) {
    // Read straight into the string: the texts are read at every statement.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte more than the file holds, so that its end is read without growing.
    std::string bytes(sized ? static_cast<std::size_t>(st.st_size) + 1 : 0, '\0');
    std::size_t got = 0;
    for (;;) {
        // Past the size the file had (it grew, or has none): a piece at a time.
        if (got == bytes.size()) bytes.resize(got + 4096);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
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

fs::path scratch_file(const fs::path& file, ScratchRole role) {
    return scratch_file(file, role, static_cast<long>(::getpid()));
}

fs::path scratch_file(const fs::path& file, ScratchRole role, long writer) {
    // Built as text and made a path once: each statement names its scratch
    // files anew, and every path made on the way is parsed into its parts.
    const std::string& whole = file.native();
    const std::size_t slash = whole.rfind('/');
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view word = role_word(role);
    const std::string number = std::to_string(writer);
    std::string scratch;
    scratch.reserve(whole.size() + 1 + kScratchMark.size() + word.size() + 1 + number.size());
    scratch.append(whole, 0, name_at).append(".").append(whole, name_at);
    scratch.append(kScratchMark).append(word).append("-").append(number);
    return fs::path(std::move(scratch));
}

std::optional<ScratchName> parse_scratch_name(const std::string& name) {
    const auto mark = name.rfind(kScratchMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) return std::nullopt;
    const std::string rest = name.substr(mark + kScratchMark.size());
    const auto dash = rest.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::string digits = rest.substr(dash + 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    for (const RoleWord& r : kRoleWords)
        if (rest.compare(0, dash, r.word) == 0 && dash == r.word.size())
            return ScratchName{name.substr(1, mark - 1), r.role, std::stol(digits)};
    return std::nullopt;
}

bool write_in_place(const fs::path& file, const std::string& bytes, Flush flush,
                    std::error_code* why) {
    if (!write_seam::may_write()) return write_failed(why, {});
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return write_failed(why, system_reason(errno));
    bool ok = write_all(fd, bytes);
    if (ok && flush == Flush::flushed) {
        write_seam::note("flush", file);
        ok = sync_fd(fd);
    }
    int err = ok ? 0 : errno;
    // A file system may report a failed write only when the file is closed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) return true;
    remove_file(file);
    return write_failed(why, system_reason(err));
}

bool write_new_copy(const fs::path& file, const std::string& bytes, std::error_code* why,
                    Flush flush) {
    return write_in_place(scratch_file(file, ScratchRole::new_copy), bytes, flush, why);
}

bool flush_folder(const fs::path& folder, std::error_code* why) {
    if (!write_seam::may_write()) return write_failed(why, {});
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    write_seam::note("flush folder", dir);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return write_failed(why, system_reason(errno));
    const bool ok = sync_fd(fd);
    const int err = errno;
    ::close(fd);
    return ok ? true : write_failed(why, system_reason(err));
}

bool rename_file(const fs::path& from, const fs::path& to, std::error_code* why) {
    if (!write_seam::may_rename()) return write_failed(why, {});
    write_seam::note("rename", from, to);
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec ? write_failed(why, ec) : true;
}

void remove_file(const fs::path& file) {
    if (!write_seam::may_write()) return;
    std::error_code ec;
    fs::remove(file, ec);
}

namespace {

bool replace_file(const fs::path& file, const std::string& bytes, std::error_code* why,
                  Flush flush) {
    if (!write_new_copy(file, bytes, why, flush)) return false;
    const fs::path scratch = scratch_file(file, ScratchRole::new_copy);
    if (!rename_file(scratch, file, why)) {
        remove_file(scratch);
        return false;
    }
    // The new file stands either way; only a flushed write waits for its name.
    return flush == Flush::cached || flush_folder(file.parent_path(), why);
}

}  // namespace

bool write_text(const fs::path& file, const std::string& bytes, std::error_code* why) {
    return replace_file(file, bytes, why, Flush::cached);
}

bool write_lines(const fs::path& file, const std::vector<std::string>& lines, std::error_code* why) {
    return write_text(file, crlf_lines(lines), why);
}

bool save_text(const fs::path& file, const std::string& bytes, std::error_code* why) {
    return replace_file(file, bytes, why, Flush::flushed);
}

bool save_lines(const fs::path& file, const std::vector<std::string>& lines, std::error_code* why) {
    return save_text(file, crlf_lines(lines), why);
}

bool copy_text_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    return write_text(to, read_text(from));
}

void check_written(bool written, const fs::path& file, std::string_view reason) {
    if (written) return;
    std::string what = "cannot write";
    if (!reason.empty()) what.append(": ").append(reason);
    throw fs::filesystem_error(what, file, std::make_error_code(std::errc::io_error));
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
