#include "routing/rule_search.h"

#include <gtest/gtest.h>

#include "support/network_fixture.h"

namespace trallis {
namespace {

using test::NetworkFixture;

// R1 ge0 -- ge0 R2 ge1 -- ge0 R3, R3 also holds 10.0.3.3 (uncabled). Every
// interface is a RIP member of group G.
NetworkFixture rip_chain() {
    NetworkFixture f;
    f.device("R1").device("R2").device("R3");
    f.link("R1", "ge-0/0/0", "10.0.12.1", "R2", "ge-0/0/0", "10.0.12.2");
    f.link("R2", "ge-0/0/1", "10.0.23.2", "R3", "ge-0/0/0", "10.0.23.3");
    f.port("R3", "ge-0/0/1", "10.0.3.3");
    return f;
}

void mark_rip(NetworkFixture& f, const char* dev, const char* name, const char* group = "G") {
    f.at(dev, name).interface_group = group;
    f.at(dev, name).interface_protocol = "r";
}

// Group G exports on every device (policy EXP accepts rip).
RipPolicyTables exporting(std::initializer_list<std::int64_t> devices) {
    RipPolicyTables t;
    for (std::int64_t d : devices) {
        t.exports.push_back({"G", "EXP", d});
        t.from_conditions.push_back({"EXP", "t", "rip", d});
        t.actions.push_back({"EXP", "t", "accept", d});
    }
    return t;
}

// An import policy REJ (rip rejected) on a device's interface.
void rejecting_import(RipPolicyTables& t, std::int64_t dev, const char* interface_name) {
    t.imports.push_back({interface_name, "REJ", dev});
    t.from_conditions.push_back({"REJ", "t", "rip", dev});
    t.actions.push_back({"REJ", "t", "reject", dev});
}

bool reaches(const NetworkFixture& f, const RipPolicyTables& rip, const char* dest,
             const OspfAreaTables& ospf = {}) {
    const SearchTables tables{f.build(), rip, ospf};
    return path_find_dynamic(tables, "R1", dest).has_value();
}

NetworkFixture all_rip() {
    NetworkFixture f = rip_chain();
    for (const auto& [d, i] : {std::pair{"R1", "ge-0/0/0"}, {"R2", "ge-0/0/0"}, {"R2", "ge-0/0/1"},
                              {"R3", "ge-0/0/0"}})
        mark_rip(f, d, i);
    return f;
}

TEST(RuleSearch, RipPolicies) {
    EXPECT_TRUE(reaches(all_rip(), exporting({1, 2, 3}), "10.0.3.3"));
    // R3 exports nothing: the second hop fails.
    EXPECT_FALSE(reaches(all_rip(), exporting({1, 2}), "10.0.3.3"));
    EXPECT_TRUE(reaches(all_rip(), exporting({1, 2}), "10.0.12.2"));
    // Without the start's mark no rule applies.
    NetworkFixture unmarked = rip_chain();
    EXPECT_TRUE(reaches(unmarked, {}, "10.0.3.3"));

    RipPolicyTables start_rejects = exporting({1, 2, 3});
    rejecting_import(start_rejects, 1, "ge-0/0/0");
    EXPECT_FALSE(reaches(all_rip(), start_rejects, "10.0.12.2"));

    NetworkFixture no_group = all_rip();
    no_group.at("R1", "ge-0/0/0").interface_group = "";
    EXPECT_FALSE(reaches(no_group, exporting({1, 2, 3}), "10.0.12.2"));
}

TEST(RuleSearch, ImportPolicyOfTheDeviceTheHopLeaves) {
    // An import list on R1 for an interface name that R2's second hop also
    // uses: R2's hop is judged by R2's rows only.
    RipPolicyTables r1_rejects = exporting({1, 2, 3});
    rejecting_import(r1_rejects, 1, "ge-0/0/1");
    EXPECT_TRUE(reaches(all_rip(), r1_rejects, "10.0.3.3"));

    RipPolicyTables r2_rejects = exporting({1, 2, 3});
    rejecting_import(r2_rejects, 2, "ge-0/0/1");
    EXPECT_FALSE(reaches(all_rip(), r2_rejects, "10.0.3.3"));
    EXPECT_TRUE(reaches(all_rip(), r2_rejects, "10.0.23.2"));
}

TEST(RuleSearch, EachStartFollowsItsOwnMark) {
    // R1's first start is a RIP member whose paths die at R2; its second,
    // unmarked, reaches R2 over R4 and must still find R2's way on to R3.
    NetworkFixture f = rip_chain();
    f.device("R4");
    mark_rip(f, "R1", "ge-0/0/0");
    mark_rip(f, "R2", "ge-0/0/0");
    f.link("R1", "ge-0/0/1", "10.0.14.1", "R4", "ge-0/0/0", "10.0.14.4");
    f.link("R4", "ge-0/0/1", "10.0.24.4", "R2", "ge-0/0/2", "10.0.24.2");
    const SearchTables tables{f.build(), exporting({2}), {}};
    EXPECT_EQ(path_find_dynamic(tables, "R1", "10.0.3.3"),
              (Path{"10.0.14.1", "10.0.14.4", "10.0.24.4", "10.0.24.2", "10.0.23.2", "10.0.23.3"}));
}

// R1, R2 and R3 in a chain, all OSPF; R2's interfaces toward R1 and R3 in
// areas `left` and `right`, R1's and R3's matching them.
struct OspfChain {
    NetworkFixture f = rip_chain();
    OspfAreaTables t;
    void area(std::int64_t dev, const char* iface, std::int64_t num, bool connected, const char* type) {
        std::int64_t index = 0;
        for (const auto& a : t.areas)
            if (a.dev_num == dev && a.area_num == num) index = a.index;
        if (index == 0) {
            index = static_cast<std::int64_t>(t.areas.size()) + 1;
            t.areas.push_back({index, num, dev, connected, type});
        }
        t.interfaces.push_back({iface, index});
    }
    OspfChain(std::int64_t left, std::int64_t right, const char* right_type = "D", bool connected = true) {
        for (InterfaceRow* r : {&f.at("R1", "ge-0/0/0"), &f.at("R2", "ge-0/0/0"), &f.at("R2", "ge-0/0/1"),
                                &f.at("R3", "ge-0/0/0"), &f.at("R3", "ge-0/0/1")})
            r->interface_protocol = "o";
        area(1, "ge-0/0/0", left, connected, "D");
        area(2, "ge-0/0/0", left, connected, "D");
        area(2, "ge-0/0/1", right, connected, right_type);
        area(3, "ge-0/0/0", right, connected, right_type);
        area(3, "ge-0/0/1", right, connected, right_type);
    }
};

TEST(RuleSearch, OspfAreas) {
    struct Case {
        const char* what;
        OspfChain chain;
        bool reaches_far_end;
    };
    Case cases[] = {
        {"one area throughout", OspfChain(1, 1), true},
        {"backbone transit at R2", OspfChain(1, 0), true},
        {"totally stubby area entered", OspfChain(0, 2, "T"), true},
        {"areas not connected to the backbone", OspfChain(1, 2, "D", false), false},
    };
    for (Case& c : cases)
        EXPECT_EQ(reaches(c.chain.f, {}, "10.0.3.3", c.chain.t), c.reaches_far_end) << c.what;

    // A totally stubby area is not left: from R3 into the backbone.
    OspfChain stubby(0, 2, "T");
    const SearchTables tables{stubby.f.build(), {}, stubby.t};
    EXPECT_FALSE(path_find_dynamic(tables, "R3", "10.0.12.1"));

    // The link check: R1 and R2 disagree on the area of their cable.
    OspfChain split(1, 1);
    split.t.interfaces[0].ref = 0;  // R1's interface in no area: area 0
    EXPECT_FALSE(reaches(split.f, {}, "10.0.12.2", split.t));
}

TEST(RuleSearch, OspfTransitHidesADestinationOnTheReachedDevice) {
    OspfChain c(1, 2, "D", false);
    EXPECT_TRUE(reaches(c.f, {}, "10.0.12.2", c.t));   // the arriving interface itself
    EXPECT_FALSE(reaches(c.f, {}, "10.0.23.2", c.t));  // behind the refused crossing
}

}  // namespace
}  // namespace trallis
