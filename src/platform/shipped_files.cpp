/*
 * Reads the build's list of shipped files, and writes and reads the record of what a per-user copy
 * took. Both are CR LF line texts split by lines_of. Each path in them is checked with
 * names_a_path_within, so no line can lead out of the program folder. read_shipped_list reads its
 * file with a size bound and names the bad line's number. parse_copy_record is given text already
 * read and gives nothing for any bad line.
 */
#include "platform/shipped_files.h"

#include <charconv>
#include <type_traits>

#include "platform/text_file.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// Far above what the build lists; a longer file is no list of ours.
constexpr std::size_t kLongestList = 1 << 20;

// A path within the folder, step by step: none empty, none "." or "..".
bool names_a_path_within(std::string_view path) {
    if (path.empty()) return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // When no slash follows, slash - start wraps and substr stops at the end, giving the last
        // step. "/a" has an empty first step and "a/" an empty last one, so both are refused.
        const std::string_view step = path.substr(start, slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Digits alone (after a "-" for a time before 1970).
template <typename Number>
bool read_number(std::string_view text, Number& value) {
    std::string_view digits = text;
    // The "-" is skipped for the digit test only; from_chars still reads it. For an unsigned type
    // a "-" fails the digit test.
    if (std::is_signed_v<Number> && digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // from_chars refuses a value beyond the type's range, such as a thirty-digit size.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Outcome<std::vector<ShippedEntry>> read_shipped_list(const fs::path& program_folder) {
    const fs::path list = program_folder / kShippedList;
    Outcome<std::string> bytes = read_text_checked(list, kLongestList);
    if (!bytes) return bytes.failure().about(list);
    std::vector<ShippedEntry> entries;
    // Counted from 1 for the message.
    std::size_t number = 0;
    for (std::string_view line : lines_of(*bytes)) {
        ++number;
        const bool folder = line.ends_with('/');
        if (folder) line.remove_suffix(1);
        // An empty line fails here too, so a blank line in the list makes it malformed.
        if (!names_a_path_within(line))
            return Failure::of(FailureKind::malformed,
                               "line " + std::to_string(number) +
                                   " names no file within the program folder")
                .about(list);
        entries.push_back({fs::path(line), folder});
    }
    return entries;
}

std::string copy_record_text(const CopyRecord& record) {
    std::vector<std::string> lines;
    // The map yields paths in sorted order, so the same record always gives the same text: size
    // 120, time 5 and bin/x give "120 5 bin/x".
    for (const auto& [path, from] : record)
        lines.push_back(std::to_string(from.size) + " " + std::to_string(from.changed_ns) + " " +
                        path);
    return crlf_lines(lines);
}

std::optional<CopyRecord> parse_copy_record(std::string_view text) {
    // The same bound as the shipped list.
    if (text.size() > kLongestList) return std::nullopt;
    CopyRecord record;
    for (std::string_view line : lines_of(std::string(text))) {
        const std::size_t first = line.find(' ');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(' ', first + 1);
        // Fewer than two blanks leave no path.
        if (second == std::string_view::npos) return std::nullopt;
        CopiedFrom from;
        const std::string_view path = line.substr(second + 1);
        if (!read_number(line.substr(0, first), from.size) ||
            !read_number(line.substr(first + 1, second - first - 1), from.changed_ns) ||
            !names_a_path_within(path))
            return std::nullopt;
        // A path named twice keeps its later line.
        record[std::string(path)] = from;
    }
    return record;
}

}  // namespace trallis
