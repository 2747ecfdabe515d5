#include "routing/path_search.h"

#include <gtest/gtest.h>

#include "support/network_fixture.h"
#include "routing/rule_search.h"

namespace trallis {
namespace {

using test::NetworkFixture;

// R1 ge0 10.0.0.1 -- 10.0.0.2 ge0 R2 so 20.0.0.1 -- 20.0.0.2 so R3, and R3
// also holds 30.0.0.1 on an uncabled port; R4 stands apart.
NetworkFixture chain() {
    NetworkFixture f;
    f.device("R1").device("R2").device("R3").device("R4");
    f.link("R1", "ge-0/0/0", "10.0.0.1", "R2", "ge-0/0/0", "10.0.0.2");
    f.link("R2", "so-0/1/0", "20.0.0.1", "R3", "so-0/1/0", "20.0.0.2");
    f.port("R3", "ge-0/0/1", "30.0.0.1");
    f.port("R4", "ge-0/0/0", "40.0.0.1");
    return f;
}

std::optional<Path> plain(const NetworkFixture& f, const char* dest, const char* from = "R1") {
    return path_find(f.build(), from, dest);
}

std::optional<Path> with_rules(const NetworkFixture& f, const char* dest, const char* from = "R1") {
    const SearchTables tables{f.build(), {}, {}};
    return path_find_dynamic(tables, from, dest);
}

TEST(PathSearch, PathsOverTheChain) {
    const std::pair<const char*, Path> cases[] = {
        {"10.0.0.2", {"10.0.0.1", "10.0.0.2"}},
        // On the neighbour, behind another interface: the path ends on arrival.
        {"20.0.0.1", {"10.0.0.1", "10.0.0.2"}},
        {"20.0.0.2", {"10.0.0.1", "10.0.0.2", "20.0.0.1", "20.0.0.2"}},
        {"30.0.0.1", {"10.0.0.1", "10.0.0.2", "20.0.0.1", "20.0.0.2"}},
    };
    const NetworkFixture f = chain();
    for (const auto& [dest, path] : cases) {
        EXPECT_EQ(plain(f, dest), path) << dest;
        EXPECT_EQ(with_rules(f, dest), path) << dest;
    }
    // Back from the far end.
    EXPECT_EQ(plain(f, "10.0.0.1", "R3"), (Path{"20.0.0.2", "20.0.0.1", "10.0.0.2", "10.0.0.1"}));
}

TEST(PathSearch, NoPath) {
    const NetworkFixture f = chain();
    for (const char* dest : {"40.0.0.1", "50.0.0.1", "UA", "NA", ""}) {
        EXPECT_FALSE(plain(f, dest)) << dest;
        EXPECT_FALSE(with_rules(f, dest)) << dest;
    }
    EXPECT_FALSE(plain(f, "10.0.0.1", "R4"));  // the device stands apart
}

TEST(PathSearch, BrokenLinksAreNotCrossed) {
    struct Case {
        const char* what;
        void (*change)(NetworkFixture&);
    };
    const Case cases[] = {
        {"far end disabled", [](NetworkFixture& f) { f.at("R2", "ge-0/0/0").int_status = false; }},
        {"ends in different /30 subnets",
         [](NetworkFixture& f) {
             f.at("R1", "ge-0/0/0").interface_mask = f.at("R2", "ge-0/0/0").next_interface_mask = "30";
             f.at("R2", "ge-0/0/0").interface_ip = f.at("R1", "ge-0/0/0").next_interface_ip = "10.0.0.5";
             f.at("R2", "ge-0/0/0").interface_mask = f.at("R1", "ge-0/0/0").next_interface_mask = "30";
         }},
        {"far address unassigned",
         [](NetworkFixture& f) { f.at("R1", "ge-0/0/0").next_interface_ip = "UA"; }},
        {"far end a switch port",
         [](NetworkFixture& f) { f.at("R1", "ge-0/0/0").next_interface_ip = "NA"; }},
        {"malformed mask",
         [](NetworkFixture& f) { f.at("R2", "ge-0/0/0").next_interface_mask = "240"; }},
    };
    for (const Case& c : cases) {
        NetworkFixture f = chain();
        c.change(f);
        EXPECT_FALSE(plain(f, "20.0.0.2")) << c.what;
    }
}

TEST(PathSearch, DisabledStartOnlyForThePlainSearch) {
    NetworkFixture f = chain();
    f.at("R1", "ge-0/0/0").int_status = false;
    EXPECT_EQ(plain(f, "10.0.0.2"), (Path{"10.0.0.1", "10.0.0.2"}));
    EXPECT_FALSE(with_rules(f, "10.0.0.2"));
}

TEST(PathSearch, NeverBackIntoTheActiveDevice) {
    NetworkFixture f = chain();
    f.link("R1", "ge-0/0/1", "11.0.0.1", "R2", "ge-0/0/1", "11.0.0.2");
    f.at("R1", "ge-0/0/1").int_status = false;
    // R1's own disabled address is met only by a hop back into R1.
    EXPECT_FALSE(plain(f, "11.0.0.1"));
}

// R1 reaches R5 both over R2-R3 and over R2-R4; a ring R1-R2-R6-R1 too.
NetworkFixture meshed() {
    NetworkFixture f;
    for (const char* d : {"R1", "R2", "R3", "R4", "R5", "R6"}) f.device(d);
    f.link("R1", "ge-0/0/0", "10.0.12.1", "R2", "ge-0/0/0", "10.0.12.2");
    f.link("R2", "ge-0/0/1", "10.0.23.2", "R3", "ge-0/0/0", "10.0.23.3");
    f.link("R2", "ge-0/0/2", "10.0.24.2", "R4", "ge-0/0/0", "10.0.24.4");
    f.link("R3", "ge-0/0/1", "10.0.35.3", "R5", "ge-0/0/0", "10.0.35.5");
    f.link("R4", "ge-0/0/1", "10.0.45.4", "R5", "ge-0/0/1", "10.0.45.5");
    f.port("R5", "ge-0/0/2", "10.0.5.5");
    f.link("R2", "ge-0/0/3", "10.0.26.2", "R6", "ge-0/0/0", "10.0.26.6");
    f.link("R6", "ge-0/0/1", "10.0.16.6", "R1", "ge-0/0/1", "10.0.16.1");
    return f;
}

TEST(PathSearch, OrderOfTrial) {
    const NetworkFixture f = meshed();
    // A device's candidates are tried last row first: R2's ge-0/0/3 leads
    // round the ring back to R1 (not crossed), then ge-0/0/2 on to R5.
    EXPECT_EQ(plain(f, "10.0.5.5"),
              (Path{"10.0.12.1", "10.0.12.2", "10.0.24.2", "10.0.24.4", "10.0.45.4", "10.0.45.5"}));
    // The first start address in table order decides, though the second is shorter.
    EXPECT_EQ(plain(f, "10.0.26.6"), (Path{"10.0.12.1", "10.0.12.2", "10.0.26.2", "10.0.26.6"}));
}

TEST(PathSearch, CyclesEnd) {
    NetworkFixture f = meshed();
    f.link("R3", "ge-0/0/2", "10.0.34.3", "R4", "ge-0/0/2", "10.0.34.4");
    EXPECT_FALSE(plain(f, "99.0.0.1"));
    EXPECT_FALSE(with_rules(f, "99.0.0.1"));
    EXPECT_TRUE(plain(f, "10.0.5.5", "R6"));
}

}  // namespace
}  // namespace trallis
