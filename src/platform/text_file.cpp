#include "platform/text_file.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace trallis {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchMark = ".tmp";

// The scratch file of a rewrite: the file's name, the mark and the writer's
// process number, in the same folder so that the rename stays on one disk.
fs::path scratch_path(const fs::path& file) {
    fs::path scratch = file;
    scratch += std::string(kScratchMark) + std::to_string(::getpid());
    return scratch;
}

// The process number of a scratch file's name; 0 when the name is none.
pid_t scratch_writer(const std::string& name) {
    const auto mark = name.rfind(kScratchMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::string digits = name.substr(mark + kScratchMark.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// The lines, each followed by CR LF.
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

}  // namespace

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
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

bool write_text(const fs::path& file, const std::string& bytes) {
    const fs::path scratch = scratch_path(file);
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(scratch, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(scratch, file, ec);
    if (ec) {
        fs::remove(scratch, ec);
        return false;
    }
    return true;
}

bool write_lines(const fs::path& file, const std::vector<std::string>& lines) {
    return write_text(file, crlf_lines(lines));
}

bool rewrite_text(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && read_text(file) == bytes) return true;
    return write_text(file, bytes);
}

bool rewrite_lines(const fs::path& file, const std::vector<std::string>& lines) {
    return rewrite_text(file, crlf_lines(lines));
}

bool copy_text_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    return write_text(to, read_text(from));
}

void check_written(bool written, const fs::path& file) {
    if (!written)
        throw fs::filesystem_error("cannot write", file, std::make_error_code(std::errc::io_error));
}

void remove_scratch_files(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const pid_t writer = scratch_writer(it->path().filename().string());
        if (writer == 0) continue;
        // Another running copy of the program may be in the middle of a write.
        if (writer != ::getpid() && ::kill(writer, 0) == 0) continue;
        leftovers.push_back(it->path());
    }
    for (const auto& f : leftovers) fs::remove(f, ec);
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
