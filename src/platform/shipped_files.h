// What the program ships in its folder, as the build lists it there, and
// what a per-user copy of the folder took from the installed one. The copies
// of the folder take the files of the list and nothing else that lies
// there: no lock, no hidden file of a save, no journal of a database.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

// The list of the shipped files, in the program folder: one path a line,
// within the folder and "/"-separated; a folder's path ends in "/". It names
// itself.
inline constexpr const char* kShippedList = "shipped_files.txt";

struct ShippedEntry {
    std::filesystem::path path;  // within the program folder
    bool folder = false;
};

// The entries of the list in `program_folder`; a failure naming the list when
// it cannot be read whole (the system's words, or refused above its size
// bound) or when a line names no path within the folder (an empty step, ".",
// "..", a path from the root).
[[nodiscard]] Outcome<std::vector<ShippedEntry>> read_shipped_list(
    const std::filesystem::path& program_folder);

// ---- the record of a per-user copy -------------------------------------------

// In a per-user copy: what each shipped file was in the installed folder
// when the copy took it, by which a later start knows whether the installed
// one has changed since (an update), whatever the times of the copy's own
// files say.
inline constexpr const char* kCopyRecord = "copied_files.txt";

// An installed file as it was taken: its size and the time of its last
// change, in nanoseconds.
struct CopiedFrom {
    std::uintmax_t size = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const CopiedFrom&) const = default;
};

// By the file's path within the folder, "/"-separated.
using CopyRecord = std::map<std::string, CopiedFrom>;

// The text of a record: a line a file, its size, its time and its path.
[[nodiscard]] std::string copy_record_text(const CopyRecord& record);
// What a record's text says; none when a line is not one such line.
[[nodiscard]] std::optional<CopyRecord> parse_copy_record(std::string_view text);

}  // namespace trallis
