// The one place where a failure of the database or of a file becomes a
// message: every entry point that a window or tool calls (key, tick, button,
// opening, load, save, device pick, designer action) runs its work through
// run_guarded and shows the message of what it returns, so a failure never
// ends the program. The reason of every refusal goes to the simulation's log.
#pragma once

#include <filesystem>
#include <ios>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/database.h"
#include "simulation/action_result.h"
#include "simulation/simulation.h"

namespace trallis {

inline constexpr const char* kDatabaseUnreadable = "The command database could not be read or written: ";
inline constexpr const char* kFileUnusable = "A file could not be read or written: ";

// Runs `action` (returning nothing, or the ActionResult of its own refusals).
// A database or file error that stops it becomes a result whose message
// names what failed, with the system's words as its reason and the file it
// was about: a thrown Failure keeps its kind, any other file error is the
// system's answer (kind system), a database error is of the kind database.
// Whatever the
// action had begun is undone by its own transactions and text snapshots as
// the error passes through them; a rollback that failed on the way adds its
// own reason. A refusal, the action's own or an error, is written to sim.log
// under the action's name.
template <typename Action>
[[nodiscard]] ActionResult run_guarded(Simulation& sim, std::string_view name, Action&& action) {
    ActionResult result;
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Action&>>)
            action();
        else
            result = action();
    } catch (const FailureError& e) {
        // The failure as the step nearest the disk saw it: its kind, the
        // system's words and the file.
        const Failure& f = e.failure();
        const char* what = f.kind == FailureKind::database ? kDatabaseUnreadable : kFileUnusable;
        result = {std::string(what) + f.text(), f.text(), f.kind};
    } catch (const DatabaseError& e) {
        // A call of the system that failed is told in its words alone; the
        // reason names the database's file too, as a file's failure does.
        std::string reason = e.what();
        if (const std::string file = sim.db.file().string();
            e.system() && !file.empty() && reason.find(file) == std::string::npos)
            reason += " [" + file + "]";
        result = {std::string(kDatabaseUnreadable) + e.what(), reason, FailureKind::database};
    } catch (const std::filesystem::filesystem_error& e) {
        result = {std::string(kFileUnusable) + e.what(), e.what(), FailureKind::system};
    } catch (const std::ios_base::failure& e) {
        result = {std::string(kFileUnusable) + e.what(), e.what(), FailureKind::system};
    }
    if (const std::string failed = sim.db.take_failed_rollback(); !failed.empty()) {
        if (result.refused())
            result.reason += "; the rollback failed as well: " + failed;
        else
            sim.log->refused(name, "the rollback failed: " + failed);
    }
    if (result.refused()) sim.log->refused(name, result.reason);
    return result;
}

}  // namespace trallis
