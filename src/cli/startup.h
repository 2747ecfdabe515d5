// Start-up: find the program folder, register the data source entry and open
// the one connection that every part of the program uses for its whole run.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/folder_lock.h"

namespace trallis {

struct StartupResult {
    std::filesystem::path program_folder;
    std::optional<FolderLock> lock;  // held for the whole run; empty when start-up failed
    std::unique_ptr<Database> db;  // null when start-up failed
    std::string error;             // what stopped start-up, for the user
    std::string warning;           // what the user should know, once: "" for nothing
    std::string warning_reason;    // why, in the system's words, for the log
    // Where saved work is journaled while it is written (Simulation::journal_folder).
    std::filesystem::path journal_folder;
    // What recovery left alone, and why, for the log.
    std::vector<std::string> recovery_log;
};

// The folder of the journal of saved work under `journal_home` (the user's
// data folder): journal_home/trallis/journal.
std::filesystem::path journal_folder_in(const std::filesystem::path& journal_home);

// `installed` is the folder of the executable. A statement dispatch row whose
// handler no subsystem registers stops start-up first, naming the handler. A
// program folder that another running copy holds stops start-up with a
// message naming it, before anything in it is touched. Never creates the
// database:
// a missing or unreadable one, or one without every table and column of our
// schema, stops start-up with a message and is left as it was, but for what
// a write cut off in the middle left beside it (a journal, a log), which is
// finished or undone first, as the database engine does for a writer.
// A per-user copy is refreshed first (refresh_program_copy).
// What interrupted writes left in the program folder and its config/ and
// user/ folders (in a per-user copy, and in every folder the copying writes
// in) is finished there: a set of files that was being replaced is
// put back (or kept when it had landed whole), and the writers' own files are
// removed. So is every set that the journal in `journal_home` (by default
// `data_home`) names, wherever it lies, whatever program wrote it. A data
// source entry that cannot be written is a warning.
StartupResult start_up(const std::filesystem::path& installed,
                       const std::filesystem::path& config_home,
                       const std::filesystem::path& data_home,
                       const std::optional<std::filesystem::path>& journal_home = std::nullopt);

}  // namespace trallis
