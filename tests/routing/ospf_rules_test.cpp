/*
 * Tests the OSPF checks on a small network: R1 has two interfaces, one cabled to R2. Each
 * interface is given a Place, and `ospf_net` turns the Places into the network and the OSPF area
 * and interface tables. `LinkCheck` judges the R1–R2 cable with `ospf_cond_check`. `TransitCheck`
 * judges passing through R1 from ge-0/0/0 out of ge-0/0/1 with `ospf_area_cond_check`.
 */
#include "routing/ospf_rules.h"

#include <gtest/gtest.h>

#include "support/network_fixture.h"

namespace trallis {
namespace {

using test::NetworkFixture;

// An interface's place in OSPF: its area number (none: no OSPF interface
// row), whether the device's row of that area is connected to the
// backbone, and the area type.
struct Place {
    // A negative area adds no interface row, though the interface still gets its mark.
    int area = -1;
    bool connected = true;
    const char* type = "D";
    // Written to the interface's `interface_protocol`; the cases use "r" for a RIP member and "d"
    // for a designer's mark.
    const char* mark = "o";
};

// R1 ge-0/0/0 10.0.0.1 -- 10.0.0.2 ge-0/0/0 R2, and R1 ge-0/0/1 10.0.1.1.
struct OspfNet {
    CommittedNetwork network;
    OspfAreaTables ospf;
};

OspfNet ospf_net(const Place& r1_ge0, const Place& r1_ge1, const Place& r2_ge0) {
    NetworkFixture f;
    f.device("R1").device("R2");
    f.link("R1", "ge-0/0/0", "10.0.0.1", "R2", "ge-0/0/0", "10.0.0.2");
    f.port("R1", "ge-0/0/1", "10.0.1.1");
    OspfAreaTables t;
    // The third field is the device number that area rows are keyed by: R1 is 1 and R2 is 2.
    const std::tuple<const char*, const char*, std::int64_t, const Place&> places[] = {
        {"R1", "ge-0/0/0", 1, r1_ge0}, {"R1", "ge-0/0/1", 1, r1_ge1}, {"R2", "ge-0/0/0", 2, r2_ge0}};
    for (const auto& [dev, name, dev_num, place] : places) {
        f.at(dev, name).interface_protocol = place.mark;
        if (place.area < 0) continue;
        // Zero means no row yet, since new indexes start at 1.
        std::int64_t index = 0;
        for (const auto& a : t.areas)
            if (a.dev_num == dev_num && a.area_num == place.area) index = a.index;
        // One area row per device and area. For example, R1 ge0 in area 1 makes index 1, R1 ge1 in
        // area 1 reuses index 1, and R2 ge0 in area 1 makes index 2 because its device differs.
        if (index == 0) {
            index = static_cast<std::int64_t>(t.areas.size()) + 1;
            t.areas.push_back({index, place.area, dev_num, place.connected, place.type});
        }
        t.interfaces.push_back({name, index});
    }
    return {f.build(), t};
}

TEST(OspfRules, LinkCheck) {
    struct Case {
        const char* what;
        Place near, far;
        bool allowed;
    };
    const Case cases[] = {
        {"both ends in area 1", {1, false, "T"}, {1, false, "S"}, true},
        {"area 0 against area 1", {0}, {1}, false},
        {"far end a RIP member", {1}, {1, true, "D", "r"}, false},
        {"near end marked by the designer", {1, true, "D", "d"}, {1}, false},
        {"OSPF marks without area rows count as area 0", {}, {}, true},
        {"no area row against area 0", {}, {0}, true},
    };
    for (const Case& c : cases) {
        // The uncabled ge-0/0/1 gets the default Place, so it has no interface row.
        const OspfNet n = ospf_net(c.near, Place{}, c.far);
        EXPECT_EQ(ospf_cond_check(n.network, n.ospf, "10.0.0.1", "10.0.0.2", "ge-0/0/0", "GE-0/0/0"),
                  c.allowed)
            << c.what;
    }
}

TEST(OspfRules, TransitCheck) {
    struct Case {
        const char* what;
        Place arrival, onward;
        bool allowed;
    };
    const Case cases[] = {
        {"normal area into the backbone", {1, true, "D"}, {0, true, "D"}, true},
        {"stub area into the backbone", {1, true, "S"}, {0, true, "D"}, true},
        {"totally stubby area is not left", {1, true, "T"}, {0, true, "D"}, false},
        {"backbone into a totally stubby area", {0, true, "D"}, {1, true, "T"}, true},
        {"area not connected to the backbone", {1, false, "D"}, {2, true, "D"}, false},
        {"onward area not connected", {1, true, "D"}, {2, false, "D"}, false},
        {"same area, nothing connected", {3, false, "T"}, {3, false, "T"}, true},
        {"onward interface a RIP member", {1, true, "D"}, {0, true, "D", "r"}, false},
        {"onward interface in no area: area 0 without a row", {1, true, "D"}, {}, false},
        {"unknown area type", {1, true, "X"}, {0, true, "D"}, false},
    };
    for (const Case& c : cases) {
        const OspfNet n = ospf_net(c.arrival, c.onward, Place{});
        EXPECT_EQ(ospf_area_cond_check(n.network, n.ospf, "10.0.0.1", "10.0.1.1", "ge-0/0/0", "ge-0/0/1"),
                  c.allowed)
            << c.what;
    }
}

}  // namespace
}  // namespace trallis
