/*
 * Holds the fixed list of placeholder words that the grammar may use, and answers whether a word
 * is one of them.
 */
#include "cli/value_checks.h"

#include <array>

namespace trallis {

namespace {
// Exactly sixty entries, angle brackets included; a new word also needs the size raised, since
// more initializers than the size do not compile.
constexpr std::array<std::string_view, 60> kWords = {
    "<host-name>", "<domain-name>", "<policy-name>", "<term-name>", "<group-name>",
    "<prefixlist-name>", "<interface-name>", "<neighbor-name>", "<protocol-family>",
    "<type-name>", "<Aut_Sysnum>", "<preference>", "<bgp-holdtime>", "<text>", "<address>",
    "<destination-prefix>", "<nexthop_address>", "<name-server-address>", "<area-id>",
    "<neighbor_addr>", "<encrypted-password>", "<type>", "<speed>", "<rate>",
    "<holdtime_milliseconds>", "<interval>", "<logical_unit_number>", "<vlan_id>",
    "<vlan_id_number>", "<cost>", "<vlanid-name-all>", "<port_mode>", "<link_mode>",
    "<family_name>", "<management>", "<poe_priority>", "<stp-mode>", "<vlan-name>",
    "<vlan.logical-interface-number>", "<logical_unit_vlanid>", "<vlan-id-low-vlan-id-high>",
    "<vlan_members>", "<watts>", "<maxpower_watts>", "<aging_time_seconds>", "<hello_time>",
    "<max_age>", "<forward_delay>", "<bridge_priority>", "<stpinterface_priority>",
    "<down-count>", "<up-count>", "<seconds>", "<deadinterval_sec>", "<clock-rate>", "<host>",
    "<protocol>", "<policy-names>", "<router-id>", "<local_router-id>"};
}  // namespace

bool is_placeholder_word(std::string_view word) {
    // A linear scan with exact, case-sensitive comparison, so "<Address>" or "address" is not a
    // placeholder word.
    for (auto w : kWords)
        if (w == word) return true;
    return false;
}

}  // namespace trallis
