#include "platform/scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/process_running.h"

namespace fs = std::filesystem;

namespace trallis {

namespace {

constexpr std::size_t kUniquePart = 6;  // the XXXXXX of mkdtemp

// The process number in a folder name `prefix`-PID-XXXXXX; none for any
// other name.
std::optional<long> folder_writer(const std::string& name, std::string_view prefix) {
    const std::string head = std::string(prefix) + "-";
    if (name.size() < head.size() + 2 + kUniquePart || name.compare(0, head.size(), head) != 0)
        return std::nullopt;
    const std::size_t dash = name.size() - kUniquePart - 1;
    if (name[dash] != '-') return std::nullopt;
    const std::string digits = name.substr(head.size(), dash - head.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(digits);
}

bool owned_folder(const fs::path& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

fs::path temporary_folder() {
    if (const char* dir = std::getenv("TMPDIR"); dir && *dir) return dir;
    return "/tmp";
}

Outcome<ScratchFolder> ScratchFolder::make(std::string_view prefix) {
    const fs::path in = temporary_folder();
    std::string pattern =
        (in / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        Failure failure = Failure::of_errno(errno, in);
        failure.reason = "a temporary folder cannot be made in TMPDIR: " + failure.reason;
        return failure;
    }
    return ScratchFolder(fs::path(pattern));
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchFolder::remove_abandoned(std::string_view prefix) {
    std::error_code ec;
    std::vector<fs::path> abandoned;
    for (fs::directory_iterator it(temporary_folder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto writer = folder_writer(it->path().filename().string(), prefix);
        // This process's own folders are in use.
        if (!writer || *writer == static_cast<long>(::getpid()) || process_running(*writer)) continue;
        if (owned_folder(it->path())) abandoned.push_back(it->path());
    }
    for (const fs::path& p : abandoned) fs::remove_all(p, ec);
}

}  // namespace trallis
