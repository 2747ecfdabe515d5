// The path search of ping and traceroute: the plain path search in which
// every hop also obeys the routing protocol of the path's start interface.
// A start marked "r" (RIP group member) follows the RIP import and export
// policies, one marked "o" (OSPF interface) the OSPF link and transit rules;
// any other start searches without a rule. Only enabled interfaces start.
#pragma once

#include <optional>
#include <string_view>

#include "platform/database.h"
#include "routing/ospf_rules.h"
#include "routing/path_search.h"
#include "routing/rip_policy.h"
#include "store/committed_network.h"

namespace trallis {

// The committed tables that the rule-aware search reads, loaded once for a
// command (however many addresses of a host name it tries).
struct SearchTables {
    CommittedNetwork network;
    RipPolicyTables rip;
    OspfAreaTables ospf;

    [[nodiscard]] static SearchTables load(Database& db);
};

[[nodiscard]] std::optional<Path> path_find_dynamic(const SearchTables& tables,
                                                    std::string_view from_device,
                                                    std::string_view destination);

}  // namespace trallis
