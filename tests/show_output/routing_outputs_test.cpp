// OSPF, RIP and BGP outputs and the router's configuration.
#include <gtest/gtest.h>

#include "platform/text_util.h"
#include "show_output/bgp_outputs.h"
#include "show_output/ospf_rip_outputs.h"
#include "show_output/router_config_output.h"
#include "show_output/show_dispatch.h"
#include "show_fixture.h"

namespace trallis {
namespace {

// Each helper writes database rows that the routing outputs read, with device numbers and area
// indexes given directly.
class RoutingOutputs : public test::ShowFixture, public ::testing::Test {
protected:
    // The value followed by blanks up to the width.
    static std::string col(std::string s, std::size_t w) {
        // Values as long as the width or longer are kept whole.
        if (s.size() < w) s.append(w - s.size(), ' ');
        return s;
    }
    void address(int dev, const std::string& name, const std::string& ip, const std::string& far,
                 const std::string& protocol) {
        // Sets the address, far address and protocol letter of one device's interface; the tests
        // mark OSPF with o, RIP with r and no protocol with UA.
        db().run("UPDATE interface_details_pmt SET interface_ip = ?, next_interface_ip = ?, "
                 "interface_protocol = ? WHERE dev_num = ? AND interface_name = ?",
                 ip, far, protocol, dev, name);
    }
    void area(int index, int area_num, int dev) {
        // index is quoted because it is an SQL keyword; area_num is the number the outputs show in
        // dotted form.
        db().run("INSERT INTO area_pmt (\"index\", area_num, dev_num) VALUES (?, ?, ?)", index,
                 area_num, dev);
    }
    void ospf_interface(const std::string& name, int area_index) {
        // ref holds the index of the area row, not the area number.
        db().run("INSERT INTO ospf_interfaces_pmt (\"index\", interface_name, ref) VALUES (0, ?, ?)",
                 name, area_index);
    }
    void bgp(const std::string& group, const std::string& type, int peer_as,
             const std::string& peer, int hold = 0) {
        // Adds a neighbour row for device 1; a hold time of 0 is stored when none is given.
        db().run("INSERT INTO BGP_negdetails_pmt (group_name, type_name, peer_as, peer_address, "
                 "dev_num, hold_time) VALUES (?, ?, ?, ?, 1, ?)",
                 group, type, peer_as, peer, hold);
    }
};

TEST_F(RoutingOutputs, OspfInterfaceTable) {
    area(1, 5, 1);
    ospf_interface("ge-0/0/1", 1);
    const auto out = test::lines(ospf_interfaces(sim()));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "Interface   State     Area            DR ID     BDR ID    Nbrs");
    EXPECT_EQ(out[1], col("ge-0/0/1", 12) + col("PtToPt", 10) + col("0.0.0.5", 16) +
                          "0.0.0.0   0.0.0.0   1");
}

TEST_F(RoutingOutputs, OspfNeighborIdIsTheGreatestAddressAsText) {
    address(1, "ge-0/0/0", "10.0.0.1", "10.0.0.2", "o");
    address(1, "so-0/1/0", "10.0.9.1", "10.0.9.2", "o");    // far end on RIP
    address(1, "fe-0/2/0", "10.0.8.1", "UA", "o");          // no far end: not listed
    address(2, "ge-0/0/0", "10.0.0.2", "10.0.0.1", "o");
    address(2, "ge-0/0/1", "192.168.1.1", "UA", "r");
    address(2, "fe-0/2/0", "2.2.2.2", "UA", "UA");
    address(3, "so-0/1/0", "10.0.9.2", "10.0.9.1", "r");
    const auto out = test::lines(ospf_neighbors(sim()));
    // After the header come device 1's OSPF interfaces that have a far address: ge-0/0/0 and
    // so-0/1/0, but not fe-0/2/0, whose far end is UA.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], col("10.0.0.2", 18) + col("ge-0/0/0", 12) + "Full   " + col("2.2.2.2", 18) +
                          "125  37");
    EXPECT_EQ(out[2], col("10.0.9.2", 18) + col("so-0/1/0", 12) + "Full   " + col("", 18) + "125  37");
    address(2, "ge-0/0/1", "10.0.0.9", "UA", "r");
    address(2, "fe-0/2/0", "10.0.0.10", "UA", "r");
    EXPECT_EQ(ospf_neighbor_id(sim(), "10.0.0.2"), "10.0.0.9");
}

TEST_F(RoutingOutputs, RipNeighborModes) {
    address(1, "ge-0/0/0", "10.0.0.1", "10.0.0.2", "r");
    address(1, "ge-0/0/1", "10.0.1.1", "UA", "r");
    // Marks ge-0/0/1 down, so the two rows differ in both state and far end.
    db().run("UPDATE interface_details_pmt SET int_status = 0 WHERE dev_num = 1 AND interface_name = 'ge-0/0/1'");
    const auto out = test::lines(rip_neighbors(sim()));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], col("ge-0/0/0", 12) + col("Up", 7) + col("10.0.0.1", 18) +
                          col("10.0.0.2", 22) + "bcast      none          1");
    EXPECT_EQ(out[2], col("ge-0/0/1", 12) + col("Dn", 7) + col("10.0.1.1", 18) +
                          col("224.0.0.9", 22) + "mcast      none          1");
}

TEST_F(RoutingOutputs, OspfDatabaseListsEachInterfaceUnderItsOwnArea) {
    const std::string row_of = "Router    *";
    // Each database row shows the address twice, each padded to its column, followed by trailing
    // fields that are the same for every row here.
    auto row = [&](const std::string& ip) {
        return row_of + ip + std::string(21 - ip.size(), ' ') + ip + std::string(22 - ip.size(), ' ') +
               "0x80000002     215   0x20  0xfeec  28";
    };
    // Area row 1 is area 0 and row 2 is area 5. Interfaces refer to these indexes, so ge-0/0/1
    // lands in area 0 and the other two in area 5.
    area(1, 0, 1);
    area(2, 5, 1);
    ospf_interface("ge-0/0/0", 2);
    ospf_interface("ge-0/0/1", 1);
    ospf_interface("so-0/1/0", 2);
    address(1, "ge-0/0/0", "10.0.0.1", "UA", "o");
    address(1, "ge-0/0/1", "10.0.1.1", "UA", "o");
    address(1, "so-0/1/0", "10.0.2.1", "UA", "o");
    const auto out = test::lines(ospf_database(sim()));
    // Each area gives a blank line, its heading, a column header and its rows, and a final blank
    // line makes ten lines here.
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], "OSPF link state database, Area 0.0.0.0");
    EXPECT_EQ(out[3], row("10.0.1.1"));
    EXPECT_EQ(out[4], "");
    EXPECT_EQ(out[5], "OSPF link state database, Area 0.0.0.5");
    EXPECT_EQ(out[7], row("10.0.0.1"));
    EXPECT_EQ(out[8], row("10.0.2.1"));
    EXPECT_EQ(out[9], "");
    db().run("DELETE FROM area_pmt");
    // Without area rows the output is empty.
    EXPECT_EQ(ospf_database(sim()), "");
}

TEST_F(RoutingOutputs, BgpGroupSummaryAndNeighbor) {
    db().run("INSERT INTO BGP_details_pmt (as_number, dev_num) VALUES (100, 1)");
    address(1, "ge-0/0/1", "10.0.0.1", "10.0.0.2", "UA");
    bgp("G1", "external", 200, "10.0.0.2");
    // G2's type is UA and its hold time 100; its peer faces no interface.
    bgp("G2", "UA", 300, "10.0.5.5", 100);
    const auto group = test::lines(show_bgp_group(sim()));
    ASSERT_EQ(group.size(), 10u);
    EXPECT_EQ(group[0], "");
    EXPECT_EQ(group[1], "Group Type: external Local AS: 100");
    // G1 stored no hold time (0), and the group output shows 90.
    EXPECT_EQ(group[3], "Holdtime: 90");
    EXPECT_EQ(group[5], "10.0.0.2");
    // Only G1 counts as external; G2, of type UA, counts as neither, so Internal is 0.
    EXPECT_EQ(group[7], "Groups: 2 Peers: 2 External: 1 Internal: 0 Down peers: 0  Flaps: 0");
    const auto summary = test::lines(show_bgp_summary(sim()));
    // Summary rows pad the peer to 18 and the AS to 7, and the remaining columns show NA.
    EXPECT_EQ(summary[4], col("10.0.0.2", 18) + col("200", 7) + "NA     NA      NA    NA");
    EXPECT_EQ(summary.back(), "Output omitted for brevity");
    const auto neighbor = test::lines(show_bgp_neighbor(sim()));
    // Each peer takes 21 lines, so G2's peer starts at 21, and one more line follows the last
    // peer: 43 in all.
    ASSERT_EQ(neighbor.size(), 43u);
    EXPECT_EQ(neighbor[0], "Peer: 10.0.0.2 AS 200 Local: 10.0.0.1 AS 100");
    EXPECT_EQ(neighbor[11], "  Local Interface: ge-0/0/1.0");
    EXPECT_EQ(neighbor[21 + 5], "  Holdtime: 100 Preference: 170");
    // The keepalive is a third of the hold time, truncated: 100 / 3 = 33.
    EXPECT_EQ(neighbor[21 + 8], "  Keepalive Interval: 33 Peer index: 0");
    // G2's peer faces no interface, so the interface name is empty.
    EXPECT_EQ(neighbor[21 + 11], "  Local Interface: .0");
    // A group row without a neighbour faces no link, not every unconnected port.
    bgp("G3", "internal", 0, "UA");
    const auto with_ua = test::lines(show_bgp_neighbor(sim()));
    EXPECT_EQ(with_ua[42], "Peer: UA AS 0 Local:  AS 100");
    EXPECT_EQ(with_ua[42 + 11], "  Local Interface: .0");
}

TEST_F(RoutingOutputs, RouterConfigurationInBraces) {
    // R0's empty block comes first, but only R1's block, the active device's, is rendered.
    texts({"Begin R0", "End", "Begin R1", "     Begin interfaces", "          Begin ge-0/0/0",
           "               description = the End of Beginnings", "          End", "     End",
           "     Begin protocols", "          Begin bgp", "          End", "     End", "End"});
    // routing-options takes its autonomous-system number from this row, not from the text.
    db().run("INSERT INTO BGP_details_pmt (as_number, dev_num) VALUES (65000, 1)");
    bgp("G1", "external", 200, "10.0.0.2");
    bgp("G1", "external", 200, "10.0.0.3");
    bgp("G1", "external", 300, "10.0.0.4");
    bgp("G2", "internal", 200, "10.0.1.2");
    bgp("G2", "internal", 0, "10.0.1.3");
    const std::string b(20, ' ');
    const std::vector<std::string> expected = {
        "version \"9.6I0\";", "global {", "      interfaces{", "           ge-0/0/0{",
        "               description = the End of nings{", "          }", "     }",
        "     routing-options{", "          autonomous-system 65000", "     }", "      protocols{",
        "           bgp{", "          bgp{", "               group G1{", b + "type external",
        b + "peer-as 200", b + "neighbor 10.0.0.2", b + "neighbor 10.0.0.3",
        b + "neighbor 10.0.0.4 {", std::string(25, ' ') + "peer-as 300", b + "}", "               }",
        "               group G2{", b + "type internal", b + "neighbor 10.0.1.2 {",
        std::string(25, ' ') + "peer-as 200", b + "}", b + "neighbor 10.0.1.3", "               }",
        "          }", "          }", "     }", "}"};
    show_cmd(sim(), "show configuration");
    EXPECT_EQ(test::lines(sim().statement.cmd_output), expected);
    // R9 has no block in the text, so nothing is written into the string.
    become("R9", DeviceKind::Router, "M10i");
    std::string none;
    render_router_config(sim(), none);
    EXPECT_EQ(none, "");
}

// The peer AS a neighbour line leaves behind carries over into the next
// group: a later group whose neighbours share it shows no peer-as line.
TEST_F(RoutingOutputs, BgpBlockRemembersThePeerAsAcrossGroups) {
    struct Row {
        std::string group, type;
        int peer_as;
        std::string peer;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::string> expected;  // between "bgp{" and its closing brace
    };
    const std::string g(15, ' '), b(20, ' '), p(25, ' ');
    // A first group with no remembered AS puts its peer AS at group level and remembers it. A
    // later group whose first peer shares that AS prints no peer-as line, while one that differs
    // braces it. AS 0 remembers nothing, so group B in the third case still gets a group-level
    // line. A group named UA gives an empty block.
    const std::vector<Case> cases = {
        {"two groups, one peer AS",
         {{"A", "external", 65001, "10.0.12.1"}, {"B", "external", 65001, "10.0.23.2"}},
         {g + "group A{", b + "type external", b + "peer-as 65001", b + "neighbor 10.0.12.1",
          g + "}", g + "group B{", b + "type external", b + "neighbor 10.0.23.2", g + "}"}},
        {"second group, other peer AS",
         {{"A", "external", 65001, "10.0.12.1"}, {"B", "external", 65002, "10.0.23.2"},
          {"B", "external", 65002, "10.0.23.3"}},
         {g + "group A{", b + "type external", b + "peer-as 65001", b + "neighbor 10.0.12.1",
          g + "}", g + "group B{", b + "type external", b + "neighbor 10.0.23.2 {",
          p + "peer-as 65002", b + "}", b + "neighbor 10.0.23.3", g + "}"}},
        {"no peer AS stored first",
         {{"A", "internal", 0, "10.0.12.1"}, {"B", "external", 65001, "10.0.23.2"}},
         {g + "group A{", b + "type internal", b + "neighbor 10.0.12.1", g + "}", g + "group B{",
          b + "type external", b + "peer-as 65001", b + "neighbor 10.0.23.2", g + "}"}},
        {"no group with a name and type", {{"UA", "external", 65001, "10.0.12.1"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().run("DELETE FROM BGP_negdetails_pmt");
        for (const Row& r : c.rows) bgp(r.group, r.type, r.peer_as, r.peer);
        // Every case's expected lines are framed by the bgp block's opening and closing lines at
        // ten blanks.
        std::vector<std::string> expected = {"          bgp{"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back("          }");
        EXPECT_EQ(test::lines(render_bgp_config(sim())), expected);
    }
}

}  // namespace
}  // namespace trallis
