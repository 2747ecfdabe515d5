// Whether OSPF lets a packet cross a link (both ends in one area) and pass
// through a device from one area into another, read from the committed area
// tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "store/committed_network.h"

namespace trallis {

// The committed OSPF area rows, in the order in which they were stored.
struct OspfAreaTables {
    struct Area {
        std::int64_t index = 0;
        std::int64_t area_num = 0;
        std::int64_t dev_num = 0;
        bool con_to_backbone = false;
        std::string area_type;  // "D" normal, "S" stub, "T" stub without summaries
    };
    struct AreaInterface {
        std::string interface_name;
        std::int64_t ref = 0;  // "index" of its area row
    };
    std::vector<Area> areas;
    std::vector<AreaInterface> interfaces;

    [[nodiscard]] static OspfAreaTables load(Database& db);
};

// Link check: both ends (address and interface name of each) are OSPF
// interfaces and lie in the same area number.
[[nodiscard]] bool ospf_cond_check(const CommittedNetwork& network, const OspfAreaTables& ospf,
                                   std::string_view ip, std::string_view next_hop_ip,
                                   std::string_view iface, std::string_view next_iface);

// Transit check: a packet that arrived on interface (ip, iface) may go
// on to interface (next_hop_ip, next_iface) of the same device: same area, or
// both areas connected to the backbone and the crossing leaves a normal or
// stub area.
[[nodiscard]] bool ospf_area_cond_check(const CommittedNetwork& network, const OspfAreaTables& ospf,
                                        std::string_view ip, std::string_view next_hop_ip,
                                        std::string_view iface, std::string_view next_iface);

}  // namespace trallis
