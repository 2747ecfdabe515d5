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

#include "platform/file_identity.h"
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

// Whether `p` is a folder of this user, no link; false too when it cannot
// be looked at (the folder stays then).
bool owned_folder(const fs::path& p) {
    const Outcome<std::optional<struct stat>> standing = look_up(p, Links::not_followed);
    return standing && *standing && S_ISDIR((*standing)->st_mode) &&
           (*standing)->st_uid == ::getuid();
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
    // As far as it can: what stays is an abandoned folder, which a later
    // run of the tools removes.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchFolder::remove_abandoned(std::string_view prefix) {
    // A cleanup that goes on without an answer: a temporary folder that
    // cannot be listed, a folder in it that cannot be looked at or removed,
    // stays for a later run, and the run goes on.
    const Outcome<std::optional<std::vector<fs::path>>> listing =
        folder_entries(temporary_folder());
    if (!listing || !*listing) return;
    std::vector<fs::path> abandoned;
    for (const fs::path& p : **listing) {
        const auto writer = folder_writer(p.filename().string(), prefix);
        // This process's own folders are in use.
        if (!writer || *writer == static_cast<long>(::getpid()) || process_running(*writer)) continue;
        if (owned_folder(p)) abandoned.push_back(p);
    }
    std::error_code ec;
    for (const fs::path& p : abandoned) fs::remove_all(p, ec);
}

}  // namespace trallis
