// The mixed console session the console benches time: one round of lines
// through both modes that ends where it began; every seventh line is the last
// one recalled with the Up key.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trallis::bench {

inline constexpr std::array<std::string_view, 16> kMixedRound = {
    "show interfaces terse",
    "show   bogus   words",
    "configure",
    "edit interfaces",
    "edit ge-0/0/0",
    "set unit 0 family inet address 10.0.0.1/24",
    "up",
    "top edit protocols ospf",
    "run show bogus",
    "top",
    "set system host-name R1",
    "frobnicate",
    "s",
    "edit interfaces ge-0/0/0",
    "exit",
    "exit configuration-mode",
};

// True when line `i` of the session is the Up key rather than a typed line.
constexpr bool recalled_line(int i) { return i % 7 == 6; }

// The text typed as line `i` of the session.
constexpr std::string_view mixed_line(int i) {
    return kMixedRound[static_cast<std::size_t>(i) % kMixedRound.size()];
}

}  // namespace trallis::bench
