/*
 * Reads and writes small INI documents and uses them to build the user's data source entry.
 * write_data_source_entry looks the user's file up and loads it when it is there. It then
 * overwrites the fixed keys through IniFile::set and fills the password only when it is absent.
 * Finally it makes the folder owner-only, saves, and narrows the file's permissions. Sections and
 * pairs keep file order, so a load followed by a save keeps the user's own keys in place.
 */
#include "platform/data_source.h"

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "platform/text_util.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

const char* kEngineSection = "plovek/Engines/Jet";
const char* kSourcesSection = "ODBC Data Sources";
const char* kPasswordKey = "ConnectPassword";

}  // namespace

Outcome<IniFile> IniFile::load(const fs::path& file) {
    const Outcome<std::string> bytes = read_text_checked(file);
    if (!bytes) return bytes.failure().about(file);
    return parse(*bytes);
}

// Trimmed lines starting with ';' or '#', and lines with no '=', are dropped. A "[name]" line
// starts a new section even when that name was seen before. Pairs before any header go into a
// section named "General", so "a = 1" alone gives General holding ("a", "1").
IniFile IniFile::parse(const std::string& bytes) {
    IniFile ini;
    Section* cur = nullptr;
    for (const std::string& raw : lines_of(bytes)) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            ini.sections.push_back({line.substr(1, line.size() - 2), {}});
            // cur is taken again after each push_back, since growing the vector may move the
            // earlier sections.
            cur = &ini.sections.back();
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (!cur) {
            ini.sections.push_back({"General", {}});
            cur = &ini.sections.back();
        }
        cur->values.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    return ini;
}

Outcome<void> IniFile::save(const fs::path& file) const {
    std::vector<std::string> lines;
    for (const auto& s : sections) {
        // A blank line separates sections, but none starts the file.
        if (!lines.empty()) lines.emplace_back();
        lines.push_back("[" + s.name + "]");
        for (const auto& [k, v] : s.values) lines.push_back(k + "=" + v);
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return Failure::of_system(ec).about(file.parent_path());
    return write_lines(file, lines);
}

// With a repeated section name, the first section holding the key gives the value.
std::string IniFile::get(const std::string& section, const std::string& key) const {
    for (const auto& s : sections)
        if (s.name == section)
            for (const auto& [k, v] : s.values)
                if (k == key) return v;
    return {};
}

bool IniFile::has(const std::string& section, const std::string& key) const {
    for (const auto& s : sections)
        if (s.name == section)
            for (const auto& kv : s.values)
                if (kv.first == key) return true;
    return false;
}

void IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
    Section* sec = nullptr;
    // The loop ends on the last section with that name, so with a repeated name set writes to the
    // last copy while get reads the first copy holding the key.
    for (auto& s : sections)
        if (s.name == section) sec = &s;
    if (!sec) {
        sections.push_back({section, {}});
        sec = &sections.back();
    }
    for (auto& kv : sec->values)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    sec->values.emplace_back(key, value);
}

fs::path data_source_file(const fs::path& config_home) {
    return config_home / "trallis" / "odbc.ini";
}

Outcome<void> write_data_source_entry(const fs::path& config_home, const fs::path& program_folder) {
    const fs::path file = data_source_file(config_home);
    // An entry that is there but cannot be read is left as it is: rewriting
    // it would drop the settings the user made there. Only an entry that is
    // not there at all starts empty.
    const Outcome<std::optional<struct stat>> standing = look_up(file, Links::not_followed);
    if (!standing) return standing.failure();
    // An empty document is used only when look_up found nothing at the path; a file that fails to
    // load returns its failure before anything is written.
    Outcome<IniFile> read = *standing ? IniFile::load(file) : IniFile();
    if (!read) return read.failure();
    IniFile& ini = *read;
    // Each set below replaces a key that is already there in its place, or appends it to the
    // section.
    const std::string src = kDataSourceName;
    ini.set(src, "DBQ", (program_folder / kDatabaseFile).string());
    ini.set(src, "Description", "<Desired Description>");
    ini.set(src, "Driver", "SQLite 3");
    ini.set(src, "DriverID", "25");
    ini.set(src, "FIL", "MS Access");
    ini.set(src, "PWD", "");
    ini.set(src, "SafeTransactions", "0");
    ini.set(src, "UID", "admin");
    // has() rather than get(): a password key the user left empty still counts as set and is kept.
    if (!ini.has(src, kPasswordKey)) {
        // Taken only from the shipped entry as it stands: a password never
        // read would stay in the user's entry for good.
        const Outcome<IniFile> shipped = IniFile::load(program_folder / kShippedDataSource);
        if (!shipped) return shipped.failure();
        // A shipped file without the key gives "", which is then stored as the password.
        ini.set(src, kPasswordKey, shipped->get(src, kPasswordKey));
    }
    ini.set(kEngineSection, "ImplicitCommitSync", "");
    ini.set(kEngineSection, "MaxBufferSize", "2048");
    ini.set(kEngineSection, "PageTimeout", "5");
    ini.set(kEngineSection, "Threads", "3");
    ini.set(kEngineSection, "UserCommitSync", "Yes");
    ini.set(kSourcesSection, src, "MIcrosoft Access Driver (*.mdb)");
    // The entry holds the connection password: only the user may read the
    // folder and the file (the folder first, so no new file is ever open to others).
    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Replace sets the mode to exactly owner read, write and search, also on a folder that already
    // existed with wider rights.
    if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return Failure::of_system(ec).about(folder);
    // A failed save returns after the folder's permissions were already narrowed.
    if (Outcome<void> saved = ini.save(file); !saved) return saved;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec) return Failure::of_system(ec).about(file);
    return {};
}

}  // namespace trallis
