// Dotted IPv4 addresses and prefix lengths as the interface rows hold them,
// and the subnet test of a cable's two ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trallis {

using Octets = std::array<std::uint8_t, 4>;

// True when the text holds an address at all: not one of the markers "UA"
// (unassigned) and "NA" (not applicable), not empty, and not "Unassigned" in
// any letter case.
[[nodiscard]] bool is_address_value(std::string_view text);

// The four octets of a dotted address; none unless the text is exactly four
// decimal numbers 0..255 joined by ".".
[[nodiscard]] std::optional<Octets> parse_address(std::string_view text);

// The prefix length that a mask column holds: decimal digits 0..32, or a
// dotted mask whose one-bits are contiguous from the left (255.255.255.0 is
// 24). None for anything else.
[[nodiscard]] std::optional<int> prefix_length(std::string_view mask);

// The dotted subnet mask of a prefix length 0..32: 24 gives 255.255.255.0.
[[nodiscard]] std::string con_bits_toipadd_format(int prefix_length);

// True when the two ends, each masked with its own prefix length, give the
// same network. False when any address or mask is malformed or a marker.
[[nodiscard]] bool same_subnet(std::string_view address, std::string_view mask,
                               std::string_view far_address, std::string_view far_mask);

}  // namespace trallis
