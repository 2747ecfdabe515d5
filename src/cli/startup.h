// Start-up: find the program folder, register the data source entry and open
// the one connection that every part of the program uses for its whole run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/database.h"

namespace trallis {

struct StartupResult {
    std::filesystem::path program_folder;
    std::unique_ptr<Database> db;  // null when start-up failed
    std::string error;             // what stopped start-up, for the user
};

// `installed` is the folder of the executable. Never creates the database:
// a missing or unreadable one stops start-up with a message.
StartupResult start_up(const std::filesystem::path& installed,
                       const std::filesystem::path& config_home,
                       const std::filesystem::path& data_home);

}  // namespace trallis
