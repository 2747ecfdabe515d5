/*
 * Decides from a version string whether the manuals' PDF reader is new enough, reading the first
 * two dot-separated parts as unsigned whole numbers.
 */
#include "shell/reader_check.h"

#include <charconv>
#include <optional>

#include "platform/text_util.h"

namespace trallis {

namespace {

std::optional<unsigned> number_part(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // "8a", "-1", " 8" and an empty part all fail, since from_chars skips no blanks and must
    // consume the whole text.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

}  // namespace

std::string reader_check_message(std::string_view version) {
    const auto parts = split(version, '.');
    // A lone "8" has a single part and counts as no reader.
    if (parts.size() < 2) return kReaderMissingMessage;
    const auto major = number_part(parts[0]);
    const auto minor = number_part(parts[1]);
    // The minor number only has to be readable: "8.x" counts as no reader.
    if (!major || !minor) return kReaderMissingMessage;
    // Major 8 with any minor is at least 8, so the major number decides.
    return *major >= 8 ? std::string() : kReaderTooOldMessage;
}

}  // namespace trallis
