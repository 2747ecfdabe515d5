// Keeps the contents of a few text files so that an operation that rewrites
// several of them can put all of them back when one step fails.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

class TextSnapshot {
public:
    // Records the current bytes of the file (or that it is missing); throws
    // FailureError, as a strict read does, when it cannot be looked at or read.
    void keep(const std::filesystem::path& file);
    // Writes every kept file back as it was (removes those that were missing).
    // Fails when one could not be put back, with a reason that names each
    // such file with the system's words. The others are put back all the same.
    Outcome<void> restore() const;

private:
    std::vector<std::pair<std::filesystem::path, std::optional<std::string>>> files_;
};

}  // namespace trallis
