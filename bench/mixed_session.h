// The mixed console session the console benches time: one round of lines
// through both modes that ends where it began, with statements, a commit, the
// `?` and Tab keys, a ping stopped by Ctrl+C and a large output; every
// seventh line is the last one recalled with the Up key.
//
// A line is written as a line of a trallis-console script: "{tab}" is the
// Tab key, "{ctrl-c}" Ctrl+C, "\n" an Enter inside the line; every line ends
// with Enter.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace trallis::bench {

// Three weeks of seven: the recalled lines ("{up}") fall on the same lines of
// every round, never just after the ping (a recalled ping would wait for its
// ticks).
inline constexpr std::array<std::string_view, 21> kMixedRound = {
    "show interfaces terse",
    "show   bogus   words",
    "configure",
    "edit interfaces",
    "edit ge-0/0/0",
    "set unit 0 family inet address 10.0.0.1/24",
    "{up}",  // the statement above again
    "up",
    "top edit protocols ospf",
    "run show bogus",
    "top",
    "set system host-name R1",
    "set interfaces ge-0/0/0 unit 0 family inet ?",
    "{up}",  // the line of the help key again
    "set interfaces ge-0/0/0 unit 0 family inet addr{tab} 10.0.0.1/24",
    "commit",
    "frobnicate",
    "exit configuration-mode",
    "ping 10.0.0.1\n{ctrl-c}",
    "show configuration",
    "{up}",  // the configuration again
};

static_assert(kMixedRound.size() % 7 == 0);

// True when line `i` of the session is the Up key rather than a typed line.
constexpr bool recalled_line(int i) { return i % 7 == 6; }

// The keys typed as line `i` of the session, in script notation.
constexpr std::string_view mixed_line(int i) {
    return kMixedRound[static_cast<std::size_t>(i) % kMixedRound.size()];
}

// One key of a line.
struct MixedKey {
    enum class Kind { character, tab, ctrl_c, enter };
    Kind kind;
    char character = 0;
};

// The keys of a line in script notation, without its closing Enter.
inline std::vector<MixedKey> mixed_keys(std::string_view line) {
    std::vector<MixedKey> keys;
    while (!line.empty()) {
        if (line.starts_with("{tab}")) {
            keys.push_back({MixedKey::Kind::tab});
            line.remove_prefix(5);
        } else if (line.starts_with("{ctrl-c}")) {
            keys.push_back({MixedKey::Kind::ctrl_c});
            line.remove_prefix(8);
        } else {
            if (line.front() == '\n') keys.push_back({MixedKey::Kind::enter});
            else keys.push_back({MixedKey::Kind::character, line.front()});
            line.remove_prefix(1);
        }
    }
    return keys;
}

}  // namespace trallis::bench
