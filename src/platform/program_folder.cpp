#include "platform/program_folder.h"

#include <cstdlib>
#include <vector>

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

void refresh_copy(const fs::path& installed, const fs::path& copy) {
    fs::create_directories(copy);
    for (auto it = fs::recursive_directory_iterator(installed);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), installed);
        const fs::path target = copy / rel;
        if (it->is_directory()) {
            fs::create_directories(target);
            continue;
        }
        if (!it->is_regular_file()) continue;
        std::error_code ec;
        const bool exists = fs::exists(target, ec);
        if (exists && is_user_folder(rel)) continue;  // the user's files stay as they are
        if (exists && fs::last_write_time(target) >= fs::last_write_time(it->path())) continue;
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
    }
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

ProgramFolder resolve_program_folder(const fs::path& installed, const fs::path& data_home) {
    return resolve_program_folder(installed, data_home, folder_writable(installed));
}

ProgramFolder resolve_program_folder(const fs::path& installed, const fs::path& data_home,
                                     bool writable) {
    if (writable) return {installed, false};
    const fs::path copy = data_home / "trallis";
    refresh_copy(installed, copy);
    return {copy, true};
}

fs::path executable_folder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0);
    return self.parent_path();
}

fs::path user_data_home() { return home_or("XDG_DATA_HOME", ".local/share"); }
fs::path user_config_home() { return home_or("XDG_CONFIG_HOME", ".config"); }

}  // namespace trallis
