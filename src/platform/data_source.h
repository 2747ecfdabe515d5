// The per-user data source entry `plovek` that points at the command
// database, kept in an INI file of the user's configuration folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

// A small INI document: sections of name=value pairs, in file order.
struct IniFile {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Section> sections;

    // The document of the file; fails, about the file, when it cannot be
    // read (missing, or the system's answer).
    static Outcome<IniFile> load(const std::filesystem::path& file);
    // The document that `bytes` hold.
    static IniFile parse(const std::string& bytes);
    Outcome<void> save(const std::filesystem::path& file) const;
    // The value or "" when absent.
    std::string get(const std::string& section, const std::string& key) const;
    bool has(const std::string& section, const std::string& key) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
};

inline constexpr const char* kDataSourceName = "plovek";
inline constexpr const char* kDatabaseFile = "junos_cmds.db";
// The entry's values as shipped, in the program folder.
inline constexpr const char* kShippedDataSource = "datasource.ini";

// The INI file that holds the entry.
std::filesystem::path data_source_file(const std::filesystem::path& config_home);

// Writes (or rewrites) the entry for the database in `program_folder`. The
// connection password is a setting: kept when the user's file has one,
// otherwise taken from the program folder's shipped `datasource.ini`. The
// file and its folder are readable by the user alone.
// A failure, about the file concerned, when the user's entry or the shipped
// one cannot be read, or the entry could not be written; nothing is
// written then, and start-up goes on with a warning.
Outcome<void> write_data_source_entry(const std::filesystem::path& config_home,
                                      const std::filesystem::path& program_folder);

}  // namespace trallis
