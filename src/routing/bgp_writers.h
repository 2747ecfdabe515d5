// Writers of the candidate BGP tables (the router's AS number and router id;
// its groups and neighbours) and the operational clear bgp.
#pragma once

#include <cstdint>
#include <string>

namespace trallis {

struct Simulation;
class Database;

inline constexpr const char* kNoLocalAs = "Configure local autonomous system (AS) number of the router";

// `keyword` "autonomous-system" or "router-id" sets that value of the active
// device's one BGP_details_temp row (made when missing); any other keyword
// changes nothing.
void set_routing_options_bgp_identity(Simulation& sim, const std::string& keyword,
                                      const std::string& value);

// The words of a protocols bgp statement from word 2 on:
// group <name> <parameter> <value> [peer-as <as>].
struct BgpGroupStatement {
    std::string group_word;   // word 2, "group"
    std::string group;        // word 3
    std::string parameter;    // word 4: type, peer-as, hold-time, neighbor or ""
    std::string value;        // word 5
    std::string extra;        // word 6: "peer-as" after a neighbour, else ""
    std::string extra_value;  // word 7
};

// Stores a group setting or a neighbour. Refuses (false, message in
// cmd_output, nothing stored) a statement with a parameter while the active
// device has no non-zero candidate AS number.
[[nodiscard]] bool set_bgp_group_parameter(Simulation& sim, const BgpGroupStatement& s);

// True when BGP_negdetails_temp has a row of the group on the device.
[[nodiscard]] bool bgp_group_exists(Database& db, const std::string& group, std::int64_t dev_num);

// Sets the peer AS of every row of the group (a group row when it has none).
void set_bgp_group_peer_as(Simulation& sim, const BgpGroupStatement& s);

// clear bgp `what`: "table" removes the device's BGP identity, "neighbor" its
// groups and neighbours, from the candidate and the committed tables alike.
void clear_bgp(Simulation& sim, const std::string& what);

}  // namespace trallis
