#include "platform/program_folder.h"

#include <cstdlib>
#include <vector>

#include "platform/text_file.h"

#include <pwd.h>
#include <unistd.h>

namespace trallis {

namespace fs = std::filesystem;

bool folder_writable(const fs::path& dir) { return ::access(dir.c_str(), W_OK) == 0; }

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

void copy_program_folder(const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    // File by file, so that a failure names the file it was about.
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = it->path().lexically_relative(from);
        if (relative == kWindowExecutable) continue;
        if (it->is_directory())
            fs::create_directory(to / relative);
        else
            fs::copy(it->path(), to / relative);
    }
}

}  // namespace trallis
