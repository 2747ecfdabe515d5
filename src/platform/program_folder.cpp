#include "platform/program_folder.h"

#include <cstdlib>
#include <vector>

#include "platform/data_source.h"
#include "platform/database.h"
#include "platform/file_identity.h"
#include "platform/folder_lock.h"
#include "platform/text_file.h"

#include <pwd.h>
#include <unistd.h>

namespace trallis {

namespace fs = std::filesystem;

bool folder_writable(const fs::path& dir) { return ::access(dir.c_str(), W_OK) == 0; }

namespace {

// What a copy of the program folder leaves out, by its path within the
// folder: the window program's executable, which runs from where it was
// installed and is never read from a copy.
bool left_out_of_copies(const fs::path& relative) { return relative == kWindowExecutable; }

// The files that a program running in a folder makes there, by their path
// within it: its lock and the database's journal and log. The install ships
// none of them; one there is another run's, and the refresh of a per-user
// copy leaves it alone: a lock renamed over the copy's own would let a second
// copy of the program in beside the running one, and another database's
// journal beside the copy's database would be played into it.
bool made_by_a_run(const fs::path& relative) {
    if (relative == kLockFile) return true;
    for (const char* side : kDatabaseSideFiles)
        if (relative == std::string(kDatabaseFile) + side) return true;
    return false;
}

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

ProgramFolder choose_program_folder(const fs::path& installed, const fs::path& data_home) {
    return choose_program_folder(installed, data_home, folder_writable(installed));
}

ProgramFolder choose_program_folder(const fs::path& installed, const fs::path& data_home,
                                    bool writable) {
    if (writable) return {installed, false};
    return {data_home / "trallis", true};
}

Outcome<void> make_copy_folder(const fs::path& copy) {
    std::error_code ec;
    fs::create_directories(copy, ec);
    if (!ec) return {};
    return Failure::of_system(ec).about(copy);
}

namespace {

// The failure of a step of the refresh, naming the file it was about.
Failure about(const Failure& failure, const fs::path& file) { return failure.about(file); }

}  // namespace

Outcome<void> refresh_program_copy(const fs::path& installed, const fs::path& copy) {
    std::error_code ec;
    fs::recursive_directory_iterator it(installed, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(installed);
        if (left_out_of_copies(rel) || made_by_a_run(rel)) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path target = copy / rel;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            if (ec) return about(Failure::of_system(ec), target);
            continue;
        }
        if (ec) return about(Failure::of_system(ec), it->path());
        if (!it->is_regular_file(ec)) continue;
        std::error_code there_ec;
        const bool exists = fs::exists(fs::symlink_status(target, there_ec));
        if (exists && is_user_folder(rel)) continue;  // the user's files stay as they are
        if (exists) {
            std::error_code old_ec, new_ec;
            const auto old_time = fs::last_write_time(target, old_ec);
            const auto new_time = fs::last_write_time(it->path(), new_ec);
            if (!old_ec && !new_ec && old_time >= new_time) continue;
        }
        if (Outcome<void> copied = copy_text_file(it->path(), target); !copied) return copied;
    }
    if (ec) return about(Failure::of_system(ec), installed);
    return {};
}

fs::path executable_folder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0);
    return self.parent_path();
}

fs::path user_data_home() { return home_or("XDG_DATA_HOME", ".local/share"); }
fs::path user_config_home() { return home_or("XDG_CONFIG_HOME", ".config"); }

namespace {

// Copies what the folder `from` holds into the folder `to`, following links:
// a link to a file is copied as the file, a link to a folder as a folder
// holding copies of its files. `open` holds the copy's own folder, then the
// folders being copied, from the program folder down to `from`, so that a
// link leading back into one of them is refused instead of copied without
// end. `within` is the path of `from` within the program folder, by which
// what copies leave out is known.
Outcome<void> copy_folder_contents(const fs::path& from, const fs::path& to,
                                   std::vector<fs::path>& open, const fs::path& within) {
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path source = it->path();
        if (left_out_of_copies(within / source.filename())) continue;
        const fs::path target = to / source.filename();
        // A link loop or a broken link fails here, named.
        const fs::file_status status = fs::status(source, ec);
        if (ec) return Failure::of_system(ec).about(source);
        if (fs::is_directory(status)) {
            for (std::size_t i = 0; i < open.size(); ++i)
                if (same_file(source, open[i]))
                    return Failure::of(FailureKind::refused,
                                       "it leads back into " + open[i].string() +
                                           (i == 0 ? ", the copy being made"
                                                   : ", which is being copied"))
                        .about(source);
            fs::create_directory(target, ec);
            if (ec) return Failure::of_system(ec).about(target);
            open.push_back(source);
            Outcome<void> copied =
                copy_folder_contents(source, target, open, within / source.filename());
            open.pop_back();
            if (!copied) return copied;
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(source, target, ec);
            if (ec) return Failure::of_system(ec).about(source);
        } else {
            return Failure::of(FailureKind::refused,
                               "it is " + what_stands_at(source) + ", not a file or a folder")
                .about(source);
        }
    }
    if (ec) return Failure::of_system(ec).about(from);
    return {};
}

}  // namespace

Outcome<void> copy_program_folder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directory(to, ec);
    if (ec) return Failure::of_system(ec).about(to);
    // Folder by folder and file by file, so that a failure names the file
    // it was about.
    std::vector<fs::path> open = {to, from};
    return copy_folder_contents(from, to, open, {});
}

}  // namespace trallis
