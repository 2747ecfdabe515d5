// The one place where a failure of the database or of a file becomes a
// message: every entry point that a window or tool calls (key, tick, button,
// opening, load, save) runs its work through run_guarded and shows the text
// it returns, so a failure never ends the program.
#pragma once

#include <filesystem>
#include <ios>
#include <string>

#include "platform/database.h"

namespace trallis {

inline constexpr const char* kDatabaseUnreadable = "The command database could not be read or written: ";
inline constexpr const char* kFileUnusable = "A file could not be read or written: ";

// Runs `action`. Returns "" when it ran through, otherwise the text to show
// for the database or file error that stopped it. Whatever the action had
// begun is undone by its own transactions and text snapshots as the error
// passes through them.
template <typename Action>
[[nodiscard]] std::string run_guarded(Action&& action) {
    try {
        action();
        return {};
    } catch (const DatabaseError& e) {
        return std::string(kDatabaseUnreadable) + e.what();
    } catch (const std::filesystem::filesystem_error& e) {
        return std::string(kFileUnusable) + e.what();
    } catch (const std::ios_base::failure& e) {
        return std::string(kFileUnusable) + e.what();
    }
}

}  // namespace trallis
