// The PDF reader check of the manual openers. The reader is the program's
// own viewer: it counts as installed, at version 8.0, when it opens the small
// PDF shipped for this purpose.
#pragma once

#include <filesystem>
#include <string>

#include "simulation/prompts.h"

namespace trallis::ui {

// The version of the built-in viewer: "8.0" when it opens the probe PDF of
// the program folder, "" when it cannot.
std::string probe_reader_version(const std::filesystem::path& program_folder);

// Runs the check: true when it passes. Otherwise it says what is missing,
// asks "Do you want to install?" and, on Yes, opens the page of the setting
// "shell/ReaderPage" (nothing when that is empty), and returns false.
bool pdf_reader_check(Prompts& prompts, const std::filesystem::path& program_folder);

}  // namespace trallis::ui
