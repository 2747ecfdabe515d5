#include "platform/text_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace trallis {

namespace fs = std::filesystem;

namespace {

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

std::vector<std::string> read_lines(const fs::path& file) {
    std::vector<std::string> lines;
    const std::string bytes = read_text(file);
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
    fs::path scratch = file;
    scratch += ".tmp" + std::to_string(::getpid());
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

std::string join_crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

}  // namespace trallis
