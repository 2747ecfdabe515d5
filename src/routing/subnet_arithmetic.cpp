/*
 * Parses dotted IPv4 text into octets and 32-bit numbers, turns masks into prefix lengths and
 * back, and compares the networks of two ends. Every number goes through small_number, and
 * mask_bits is the only mapping between lengths and mask bits.
 */
#include "routing/subnet_arithmetic.h"

#include <cassert>

#include "platform/text_util.h"

namespace trallis {

namespace {

// A whole number of 1 to 3 decimal digits, at most `max`.
std::optional<int> small_number(std::string_view text, int max) {
    // The three-digit limit keeps the value at most 999. Leading zeros pass, so "007" is 7, while
    // signs and blanks are refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

std::uint32_t as_number(const Octets& o) {
    return (std::uint32_t{o[0]} << 24) | (std::uint32_t{o[1]} << 16) | (std::uint32_t{o[2]} << 8) |
           std::uint32_t{o[3]};
}

std::uint32_t mask_bits(int length) {
    // Length 0 is handled separately because shifting a 32-bit value by 32 is undefined; 24 gives
    // 0xFFFFFF00.
    return length == 0 ? 0u : ~std::uint32_t{0} << (32 - length);
}

}  // namespace

bool is_address_value(std::string_view text) {
    return !text.empty() && text != "UA" && text != "NA" && !iequals(text, "Unassigned");
}

std::optional<Octets> parse_address(std::string_view text) {
    const auto pieces = split(text, '.');
    if (pieces.size() != 4) return std::nullopt;
    Octets out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = small_number(pieces[i], 255);
        if (!n) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(*n);
    }
    return out;
}

std::optional<int> prefix_length(std::string_view mask) {
    // A mask with no dot is read as a length: "24" gives 24, and "33" gives none.
    if (mask.find('.') == std::string_view::npos) return small_number(mask, 32);
    const auto octets = parse_address(mask);
    if (!octets) return std::nullopt;
    const std::uint32_t bits = as_number(*octets);
    for (int length = 0; length <= 32; ++length)
        if (mask_bits(length) == bits) return length;
    return std::nullopt;  // ones after a zero: no prefix
}

std::string con_bits_toipadd_format(int length) {
    assert(length >= 0 && length <= 32);
    const std::uint32_t bits = mask_bits(length);
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!out.empty()) out += '.';
        out += std::to_string((bits >> shift) & 0xFF);
    }
    return out;
}

bool same_subnet(std::string_view address, std::string_view mask, std::string_view far_address,
                 std::string_view far_mask) {
    const auto a = parse_address(address);
    const auto b = parse_address(far_address);
    const auto la = prefix_length(mask);
    const auto lb = prefix_length(far_mask);
    if (!a || !b || !la || !lb) return false;
    return (as_number(*a) & mask_bits(*la)) == (as_number(*b) & mask_bits(*lb));
}

}  // namespace trallis
