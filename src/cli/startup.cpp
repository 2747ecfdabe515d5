#include "cli/startup.h"

#include "platform/data_source.h"
#include "platform/program_folder.h"

namespace trallis {

namespace fs = std::filesystem;

StartupResult start_up(const fs::path& installed, const fs::path& config_home,
                       const fs::path& data_home) {
    StartupResult result;
    try {
        result.program_folder = resolve_program_folder(installed, data_home).folder;
    } catch (const fs::filesystem_error& e) {
        result.error = "Cannot prepare the program folder: " + std::string(e.what());
        return result;
    }
    write_data_source_entry(config_home, result.program_folder);

    const fs::path db_file = result.program_folder / kDatabaseFile;
    std::error_code ec;
    if (!fs::is_regular_file(db_file, ec)) {
        result.error = "The command database " + db_file.string() + " was not found.";
        return result;
    }
    try {
        result.db = Database::open_existing(db_file);
    } catch (const DatabaseError& e) {
        result.error = "The command database " + db_file.string() + " cannot be opened.";
        result.db.reset();
    }
    return result;
}

}  // namespace trallis
