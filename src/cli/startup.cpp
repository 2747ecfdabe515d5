#include "cli/startup.h"

#include <algorithm>
#include <optional>

#include "cli/statement_handlers_install.h"
#include "platform/data_source.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/program_folder.h"
#include "platform/schema_check.h"
#include "schema_text.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// Takes the lock of one running copy on `folder`. When it cannot be taken,
// the failure's reason says why for the user (naming the folder).
Outcome<FolderLock> lock_program_folder(const fs::path& folder) {
    Outcome<FolderLock> lock = FolderLock::take(folder);
    if (lock) return lock;
    Failure refusal = lock.failure();
    if (folder_in_use(refusal))
        refusal.reason = "Another copy of the program is already working in the folder " +
                         folder.string() + ". Close it before starting this one.";
    else
        refusal.reason = "The folder " + folder.string() +
                         " cannot be locked for this copy of the program: " + refusal.reason + ".";
    return refusal;
}

}  // namespace

fs::path journal_folder_in(const fs::path& journal_home) {
    return journal_home / "trallis" / "journal";
}

StartupResult start_up(const fs::path& installed, const fs::path& config_home,
                       const fs::path& data_home, const std::optional<fs::path>& journal_home) {
    StartupResult result;
    // A dispatch row whose handler no subsystem registers stops the program
    // before it touches anything.
    result.error = missing_statement_handlers();
    if (!result.error.empty()) return result;
    // Never a folder shared with other users in place of the user's own.
    if (config_home.empty() || data_home.empty() || (journal_home && journal_home->empty())) {
        result.error =
            "The user's home folder is not known: HOME is not set and the password "
            "database names none.";
        return result;
    }
    // Nothing is written into the folder before its lock is held: a copy
    // that runs there keeps its files as they are.
    // A folder that the check of writing could not look at stops the
    // start: it is never taken for a read-only one, which would work in
    // the per-user copy and keep nothing there.
    const Outcome<ProgramFolder> choice = choose_program_folder(installed, data_home);
    if (!choice) {
        result.error = unopened_folder_message(choice.failure());
        return result;
    }
    const ProgramFolder& chosen = *choice;
    result.program_folder = chosen.folder;
    if (chosen.per_user_copy) {
        if (Outcome<void> made = make_copy_folder(chosen.folder); !made) {
            result.error = "Cannot prepare the program folder: " + made.failure().text();
            return result;
        }
    }
    // Held from here on; every failed start below lets it go with `lock`.
    Outcome<FolderLock> lock = lock_program_folder(result.program_folder);
    if (!lock) {
        result.error = lock.failure().reason;
        return result;
    }
    // Where what a stopped writer left is looked for: in a per-user copy
    // also every folder that the copying writes in.
    std::vector<fs::path> recovered = {result.program_folder, result.program_folder / "config",
                                       result.program_folder / "user"};
    // The per-user copy takes what has changed in the installed folder, a
    // database with nothing of the old one beside it.
    if (chosen.per_user_copy) {
        Outcome<std::vector<fs::path>> copied = refresh_program_copy(installed, chosen.folder);
        if (!copied) {
            result.error = "Cannot prepare the program folder: " + copied.failure().text();
            return result;
        }
        for (const fs::path& folder : *copied)
            if (std::find(recovered.begin(), recovered.end(), folder) == recovered.end())
                recovered.push_back(folder);
    }
    const fs::path db_file = result.program_folder / kDatabaseFile;
    const std::string cannot = "The command database " + db_file.string() + " cannot be opened";
    // What a start cut off in the middle of a write left of the database is
    // finished or undone first: a connection for reading alone could not.
    // A database, or a file the engine keeps beside it, that cannot be
    // looked at is told so, never taken for one that is not there.
    const auto looked_at = [&]() -> std::optional<bool> {
        const Outcome<bool> there = regular_file_at(db_file);
        if (there) return *there;
        result.error = cannot + ": " + there.failure().reason + ".";
        return std::nullopt;
    };
    try {
        const std::optional<bool> there = looked_at();
        if (!there) return result;
        if (*there) {
            if (const Outcome<void> settled = Database::settle(db_file); !settled) {
                result.error = cannot + ": " + settled.failure().text() + ".";
                return result;
            }
        }
    } catch (const DatabaseError& e) {
        result.error = cannot + ": " + (e.system() ? e.system().message() : e.what()) + ".";
        return result;
    }
    // Whatever a stopped writer left there, whichever process has its
    // number now.
    for (const fs::path& folder : recovered)
        for (std::string& r : recover_interrupted_writes(folder))
            result.recovery_log.push_back(std::move(r));
    // Saved work of every start of the programs, in any folder.
    result.journal_folder = journal_folder_in(journal_home.value_or(data_home));
    std::error_code made;
    fs::create_directories(result.journal_folder, made);
    if (made) {
        result.recovery_log.push_back("the journal folder " + result.journal_folder.string() +
                                      " cannot be made (" + made.message() +
                                      "): saves are journaled in the program folder");
        result.journal_folder = result.program_folder;
    } else {
        for (std::string& r : recover_journaled_writes(result.journal_folder))
            result.recovery_log.push_back(std::move(r));
    }
    if (const Outcome<void> entry = write_data_source_entry(config_home, result.program_folder);
        !entry) {
        result.warning = "The settings could not be written to " +
                         data_source_file(config_home).string() + ".";
        result.warning_reason = entry.failure().about(data_source_file(config_home)).text();
    }

    const std::optional<bool> there = looked_at();
    if (!there) return result;
    if (!*there) {
        result.error = "The command database " + db_file.string() + " was not found.";
        return result;
    }
    try {
        // Checked before it is opened for writing, so that a database we
        // refuse stays exactly as it was.
        const std::string mismatch = schema_mismatch(*Database::open_read_only(db_file), kSchemaSql);
        if (!mismatch.empty()) {
            result.error = cannot + ": " + mismatch + ".";
            return result;
        }
        result.db = Database::open_existing(db_file);
    } catch (const DatabaseError& e) {
        // The system's words alone when it stopped the database.
        result.error = cannot + ": " + (e.system() ? e.system().message() : e.what()) + ".";
        result.db.reset();
    }
    if (result.db) result.lock = std::move(*lock);
    return result;
}

}  // namespace trallis
