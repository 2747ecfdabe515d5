#include "cli/pasted_text.h"

#include <cstdint>
#include <optional>

namespace trallis {

namespace {

// The character that begins at `at`, and moves `at` past it; none for a
// malformed sequence, whose lead byte and the well-formed bytes after it
// are passed over.
std::optional<char32_t> next_character(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    std::size_t more = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < more; ++k) {
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no characters.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    return c;
}

}  // namespace

std::string pasted_bytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = next_character(utf8, at);
        if (!c) continue;
        if (*c == 0x2028 || *c == 0x2029)
            out += '\n';
        else if (*c <= 0xFF)
            out += static_cast<char>(*c);
    }
    return out;
}

}  // namespace trallis
