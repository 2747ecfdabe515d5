#include "platform/program_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "platform/data_source.h"
#include "platform/database.h"
#include "platform/file_identity.h"
#include "platform/shipped_files.h"
#include "platform/text_file.h"
#include "platform/write_seam.h"
#include "platform/writer_lock.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trallis {

namespace fs = std::filesystem;

int folder_write_error(const fs::path& dir) { return access_answer(dir, W_OK); }

Outcome<bool> writable_by(int write_error, const fs::path& dir) {
    switch (write_error) {
        case 0: return true;
        case EACCES:
        case EPERM:
        case EROFS: return false;
        default: {
            // The folder is there or not, but the check could not tell:
            // a system failure whatever the answer, no folder included.
            Failure failure = Failure::of_errno(write_error, dir);
            failure.kind = FailureKind::system;
            return failure;
        }
    }
}

std::string unopened_folder_message(const Failure& failure) {
    return "The program folder " + failure.file.string() + " cannot be opened: " + failure.reason +
           ".";
}

namespace {

bool is_user_folder(const fs::path& relative) {
    auto first = relative.begin();
    if (first == relative.end()) return false;
    return *first == "config" || *first == "user";
}

// The user's home: HOME, or without it the one the password database
// names; empty when neither does.
fs::path user_home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path home_or(const char* var, const char* fallback) {
    if (const char* v = std::getenv(var); v && *v) return v;
    const fs::path home = user_home();
    return home.empty() ? home : home / fallback;
}

}  // namespace

Outcome<ProgramFolder> choose_program_folder(const fs::path& installed, const fs::path& data_home) {
    return choose_program_folder(installed, data_home, folder_write_error(installed));
}

Outcome<ProgramFolder> choose_program_folder(const fs::path& installed, const fs::path& data_home,
                                             int write_error) {
    const Outcome<bool> writable = writable_by(write_error, installed);
    if (!writable) return writable.failure();
    if (*writable) return ProgramFolder{installed, false};
    return ProgramFolder{data_home / "trallis", true};
}

Outcome<void> make_copy_folder(const fs::path& copy) {
    std::error_code ec;
    fs::create_directories(copy, ec);
    if (!ec) return {};
    return Failure::of_system(ec).about(copy);
}

namespace {

// Far above what a record of ours holds; a longer file is no record of ours.
constexpr std::size_t kLongestRecord = 1 << 20;

// An installed file as a copy takes it (through links): its size and last
// change; a failure naming it when it cannot be looked up, is not there (a
// shipped file is never missing) or is no file.
Outcome<CopiedFrom> installed_file(const fs::path& file) {
    const Outcome<std::optional<struct stat>> standing = look_up(file);
    if (!standing) return standing.failure();
    if (!*standing) return Failure::of_errno(ENOENT, file);
    const struct stat& st = **standing;
    if (!S_ISREG(st.st_mode))
        return Failure::of(FailureKind::refused,
                           "it is " + kind_in_words(st.st_mode) + ", not a file")
            .about(file);
    return CopiedFrom{static_cast<std::uintmax_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                          st.st_mtim.tv_nsec};
}

// What stands at a file's name in the copy, no link followed; a failure
// when the name cannot be looked up, which is never taken for nothing (the
// file would be copied again, over what stands there).
enum class InCopy { nothing, file, other };
Outcome<InCopy> in_copy(const fs::path& file) {
    const Outcome<std::optional<struct stat>> standing = look_up(file, Links::not_followed);
    if (!standing) return standing.failure();
    if (!*standing) return InCopy::nothing;
    return S_ISREG((*standing)->st_mode) ? InCopy::file : InCopy::other;
}

// What the last refresh of the copy recorded; none when it wrote none (a
// copy made by an earlier version) or when the record is damaged, so that
// every shipped file is taken again.
Outcome<CopyRecord> read_copy_record(const fs::path& copy) {
    const fs::path file = copy / kCopyRecord;
    Outcome<std::string> bytes = read_text_checked(file, kLongestRecord);
    if (!bytes && bytes.failure().kind != FailureKind::missing &&
        bytes.failure().kind != FailureKind::refused)
        return bytes.failure().about(file);
    if (!bytes) return CopyRecord{};
    return parse_copy_record(*bytes).value_or(CopyRecord{});
}

// Removes `file` of the copy if it is there; a failure when it stays.
Outcome<void> remove_from_copy(const fs::path& file) {
    if (!write_seam::may_write()) return Failure::of_errno(write_seam::fault_error(), file);
    write_seam::note("remove", file);
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return {};
    return Failure::of_errno(errno, file);
}

// The copy's database and what a run left beside it (a journal, a log),
// which must never meet the database that takes its place: the database
// goes first, so that a refresh cut off in between leaves no database,
// which the next start takes again.
Outcome<void> remove_database(const fs::path& database) {
    if (Outcome<void> removed = remove_from_copy(database); !removed) return removed;
    for (const char* side : kDatabaseSideFiles)
        if (Outcome<void> removed = remove_from_copy(database.string() + side); !removed)
            return removed;
    return flush_folder(database.parent_path());
}

enum class PlaceAs { over_the_file, over_the_database, where_nothing_stands };

// Puts `bytes` at `target` in the copy: written whole and flushed under a
// hidden name beside it, then renamed to it, so that a copy of the program
// that has the old file open keeps what it opened and a refresh cut off
// leaves the old file or the new one. Where nothing may stand, false when
// something stood there after all (which stays).
Outcome<bool> place(const fs::path& target, const std::string& bytes, PlaceAs placing) {
    const fs::path scratch = scratch_file(target, ScratchRole::new_copy, new_scratch_token());
    WriterLock lock;
    if (Outcome<void> written = write_exclusive(scratch, bytes, Flush::flushed, lock); !written)
        return written.failure().about(target);
    Outcome<void> placed;
    if (placing == PlaceAs::over_the_database) placed = remove_database(target);
    if (placed)
        placed = placing == PlaceAs::where_nothing_stands ? rename_aside(scratch, target)
                                                          : rename_file(scratch, target);
    if (placed) return true;
    remove_file(scratch);
    if (placing == PlaceAs::where_nothing_stands &&
        placed.failure().error == std::errc::file_exists)
        return false;
    return placed.failure().about(target);
}

// The bytes of an installed file, or why they cannot be read, naming it.
Outcome<std::string> installed_bytes(const fs::path& file) {
    Outcome<std::string> bytes = read_text_checked(file);
    if (!bytes) return bytes.failure().about(file);
    return bytes;
}

// Refuses a folder of the copy on the way to `entry` (the entry itself
// when it is a folder) that is a link: the shipped files are written into
// the copy's own folders, never through a link into a folder elsewhere.
// The user's folders config/ and user/ are the user's to make as they like.
Outcome<void> no_link_on_the_way(const fs::path& copy, const ShippedEntry& entry) {
    if (is_user_folder(entry.path)) return {};
    const fs::path folders = entry.folder ? entry.path : entry.path.parent_path();
    fs::path at = copy;
    for (const fs::path& part : folders) {
        at /= part;
        const Outcome<std::optional<struct stat>> standing = look_up(at, Links::not_followed);
        if (!standing) return standing.failure();
        // What is not there yet is made as a folder of the copy.
        if (!*standing) return {};
        if (!S_ISLNK((*standing)->st_mode)) continue;
        const Outcome<std::optional<fs::path>> leads_to = link_text(at);
        if (!leads_to) return leads_to.failure();
        // Gone since it was looked at: made as a folder of the copy.
        if (!*leads_to) return {};
        return Failure::of(FailureKind::refused,
                           "it is a link to " +
                               (at.parent_path() / **leads_to).lexically_normal().string() +
                               "; the copy's own folders are not written through links")
            .about(at);
    }
    return {};
}

}  // namespace

Outcome<std::vector<fs::path>> refresh_program_copy(const fs::path& installed,
                                                    const fs::path& copy) {
    const Outcome<std::vector<ShippedEntry>> shipped = read_shipped_list(installed);
    if (!shipped) return shipped.failure();
    const Outcome<CopyRecord> recorded = read_copy_record(copy);
    if (!recorded) return recorded.failure();
    // Before anything is written.
    for (const ShippedEntry& entry : *shipped)
        if (Outcome<void> own = no_link_on_the_way(copy, entry); !own) return own.failure();
    CopyRecord record;
    std::vector<fs::path> folders = {copy};
    std::set<fs::path> placed_in;
    for (const ShippedEntry& entry : *shipped) {
        const fs::path source = installed / entry.path, target = copy / entry.path;
        const fs::path folder = entry.folder ? target : target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return Failure::of_system(ec).about(folder);
        if (entry.folder) continue;
        const Outcome<InCopy> there = in_copy(target);
        if (!there) return there.failure();
        if (is_user_folder(entry.path)) {
            // The user's files stay as they are: a shipped one comes only
            // where the user has none.
            if (*there != InCopy::nothing) continue;
            const Outcome<std::string> bytes = installed_bytes(source);
            if (!bytes) return bytes.failure();
            const Outcome<bool> placed = place(target, *bytes, PlaceAs::where_nothing_stands);
            if (!placed) return placed.failure();
            if (*placed) placed_in.insert(folder);
            continue;
        }
        // Looked up before it is read: a file replaced meanwhile is recorded
        // as it was, and taken again at the next start.
        const Outcome<CopiedFrom> from = installed_file(source);
        if (!from) return from.failure();
        const std::string name = entry.path.generic_string();
        record[name] = *from;
        if (const auto taken = recorded->find(name);
            *there == InCopy::file && taken != recorded->end() && taken->second == *from)
            continue;
        const Outcome<std::string> bytes = installed_bytes(source);
        if (!bytes) return bytes.failure();
        const PlaceAs placing =
            entry.path == kDatabaseFile ? PlaceAs::over_the_database : PlaceAs::over_the_file;
        if (const Outcome<bool> placed = place(target, *bytes, placing); !placed)
            return placed.failure();
        placed_in.insert(folder);
    }
    // The record speaks only of files that the disk holds.
    for (const fs::path& folder : placed_in)
        if (Outcome<void> flushed = flush_folder(folder); !flushed) return flushed.failure();
    if (record == *recorded) return folders;
    if (const Outcome<bool> placed =
            place(copy / kCopyRecord, copy_record_text(record), PlaceAs::over_the_file);
        !placed)
        return placed.failure();
    if (Outcome<void> flushed = flush_folder(copy); !flushed) return flushed.failure();
    return folders;
}

fs::path executable_folder(const char* argv0) {
    // Without /proc (a system that mounts none, a sandbox) the link cannot
    // be read, whatever the reason: the path the program was started by
    // names the same file then, so going on with it is right.
    const Outcome<std::optional<fs::path>> self = link_text("/proc/self/exe");
    return (self && *self ? **self : fs::absolute(argv0)).parent_path();
}

fs::path user_data_home() { return home_or("XDG_DATA_HOME", ".local/share"); }
fs::path user_config_home() { return home_or("XDG_CONFIG_HOME", ".config"); }

Outcome<void> copy_program_folder(const fs::path& from, const fs::path& to) {
    const Outcome<std::vector<ShippedEntry>> shipped = read_shipped_list(from);
    if (!shipped) return shipped.failure();
    std::error_code ec;
    fs::create_directory(to, ec);
    if (ec) return Failure::of_system(ec).about(to);
    // File by file, so that a failure names the file it was about.
    for (const ShippedEntry& entry : *shipped) {
        const fs::path source = from / entry.path, target = to / entry.path;
        const fs::path folder = entry.folder ? target : target.parent_path();
        fs::create_directories(folder, ec);
        if (ec) return Failure::of_system(ec).about(folder);
        if (entry.folder) continue;
        // A link loop or a broken link fails here, named.
        if (const Outcome<CopiedFrom> file = installed_file(source); !file) return file.failure();
        // Read, then written: a failure names the installed file that could
        // not be read, or the copy's file that could not be written.
        const Outcome<std::string> bytes = installed_bytes(source);
        if (!bytes) return bytes.failure();
        WriterLock lock;
        if (Outcome<void> written = write_exclusive(target, *bytes, Flush::cached, lock); !written)
            return written.failure().about(target);
    }
    return {};
}

}  // namespace trallis
