// The set statements the benches time: each rewrites a variable of the
// candidate text, with a new value every time for 250 statements.
#pragma once

#include <string>

namespace trallis::bench {

// On the first router of the default network of three.
inline std::string router_set_statement(int i) {
    const std::string n = std::to_string(i % 250);
    switch (i % 3) {
    case 0:
        return "set interfaces ge-0/0/" + std::to_string(i % 2) + " unit 0 family inet address 10." +
               n + ".0.1/24";
    case 1: return "set system host-name Edge" + n;
    default: return "set interfaces ge-0/0/1 description uplink" + n;
    }
}

// On the first switch of the six of tests/transcripts/exports/six_switches.jcf.
inline std::string switch_set_statement(int i) {
    const std::string n = std::to_string(i % 250);
    const std::string port = "ge-0/0/" + std::to_string(i % 24);
    switch (i % 3) {
    case 0: return "set interfaces " + port + " description uplink" + n;
    case 1: return "set system host-name Edge" + n;
    default:
        return "set interfaces " + port + " unit 0 family ethernet-switching port-mode " +
               (i % 2 ? "access" : "trunk");
    }
}

}  // namespace trallis::bench
