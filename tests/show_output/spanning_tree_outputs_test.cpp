// The spanning-tree listings of a switch cabled to the root switch on
// ge-0/0/0 and to a PC on ge-0/0/1: a root port, then a blocked port.
#include <gtest/gtest.h>

#include "show_output/show_dispatch.h"
#include "show_output/spanning_tree_outputs.h"
#include "show_fixture.h"

namespace trallis {
namespace {

// Two switches, SW1 and SW2, are each cabled on ge-0/0/0 and ge-0/0/1 and each have an uncabled
// ge-0/0/2. SW2 is made the active device, so every listing below is SW2's.
class SpanningTreeOutputs : public test::ShowFixture, public ::testing::Test {
protected:
    SpanningTreeOutputs() {
        for (const char* sw : {"SW1", "SW2"}) {
            const std::int64_t n = add_device(sw);
            db().run("INSERT INTO stp_details_pmt (dev_num, dev_name) VALUES (?, ?)", n, sw);
            // The far ends are picked per port by the switch's digit. SW2 gets {SW1, PC1}, so its
            // ge-0/0/0 meets SW1's ge-0/0/0 and its ge-0/0/1 meets PC1's Ethernet0. SW1's ge-0/0/1
            // goes to UA.
            const char* far[] = {sw[2] == '1' ? "SW2" : "SW1", sw[2] == '1' ? "UA" : "PC1"};
            for (int p = 0; p < 2; ++p)
                db().run("INSERT INTO interface_details_pmt (interface_name, interface_ip, int_status, "
                         "next_dev, next_interface_name, dev_num) VALUES (?, 'NA', 1, ?, ?, ?)",
                         "ge-0/0/" + std::to_string(p), far[p], p ? "Ethernet0" : "ge-0/0/0", n);
            // With no next_dev, this port is left out of the full table, yet a one-interface query
            // still answers for it as blocked.
            db().run("INSERT INTO interface_details_pmt (interface_name, interface_ip, int_status, "
                     "dev_num) VALUES ('ge-0/0/2', 'NA', 1, ?)", n);
        }
        db().run("INSERT INTO switch_macaddr VALUES ('00A0.c914.0001', 'SW1')");
        db().run("INSERT INTO switch_macaddr VALUES ('00A0.c914.0002', 'SW2')");
        become("SW2", DeviceKind::Switch, "EX3200-24P");
    }
    // Builds an expected row with each field padded to its header column's width (13, 9, 20, 22,
    // 11, 7). The priority fills both port ID columns, and SW2's bridge ID and cost 19 are the
    // same in every row.
    static std::string row(const std::string& port, const std::string& state, const std::string& role,
                           const std::string& priority = "128") {
        // Pads with spaces up to w and leaves a longer string as it is: "FWD" at width 7 becomes
        // "FWD" plus four spaces.
        auto col = [](std::string s, std::size_t w) { return s.append(w > s.size() ? w - s.size() : 0, ' '); };
        return col(port + ".0", 13) + col(priority, 9) + col(priority, 20) + col("00A0.c914.0002", 22) +
               col("19", 11) + col(state, 7) + role;
    }
};

TEST_F(SpanningTreeOutputs, TableListsTreePortsThenBlockedCabledPorts) {
    const auto out = test::lines(spanning_tree_table(sim()));
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0], "Spanning tree interface parameters for instance 0");
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(out[2], "Interface    Port ID  Designated port ID  Designated bridge ID  Port Cost  State  Role");
    EXPECT_EQ(out[3], row("ge-0/0/0", "FWD", "RP"));
    EXPECT_EQ(out[4], row("ge-0/0/1", "BLK", "DIS"));
    EXPECT_EQ(out[5], "");
    const auto vlan1 = test::lines(spanning_tree_vlan(sim(), "1"));
    EXPECT_EQ(vlan1[0], "Spanning tree interface parameters for VLAN 1");
    EXPECT_EQ(vlan1[1], out[2]);
}

TEST_F(SpanningTreeOutputs, DetailPutsAnEmptyLineBeforeEachBlockedRecord) {
    const auto out = test::lines(spanning_tree_detail(sim()));
    // The count is two heading lines, nine lines per record, one empty line before the blocked
    // record and one last line: 2+9+1+9+1 = 22. So the second record starts at index 12.
    ASSERT_EQ(out.size(), 2u + 9 + 1 + 9 + 1);
    EXPECT_EQ(out[2], "Interface Name           : ge-0/0/0.0");
    EXPECT_EQ(out[8], "Port role                : Root Port");
    EXPECT_EQ(out[11], "");
    EXPECT_EQ(out[12], "Interface Name           : ge-0/0/1.0");
    EXPECT_EQ(out[16], "Port state               : Blocking");
    EXPECT_EQ(out[18], "Port role                : Disabled");
}

TEST_F(SpanningTreeOutputs, OneInterfaceReadsTheLastComputationAndItsOwnPriority) {
    // ge-0/0/0 gets priority 16 and a tempstp row marking it as root port. ge-0/0/2 has neither,
    // so it falls back to priority 128, blocked and disabled.
    db().run("INSERT INTO stp_interfacedet_pmt (int_name, port_priority, dev_num, dev_name) "
             "VALUES ('ge-0/0/0', 16, 0, 'SW2')");
    db().run("INSERT INTO tempstp (devname, ports, rootport) VALUES ('SW2', 'ge-0/0/0', 1)");
    const std::string header =
        "Interface    Port ID  Designated port ID  Designated bridge ID  Port Cost  State  Role\r\n";
    EXPECT_EQ(spanning_tree_one_interface(sim(), "ge-0/0/0"),
              header + row("ge-0/0/0", "FWD", "RP", "16") + "\r\n");
    EXPECT_EQ(spanning_tree_one_interface(sim(), "ge-0/0/2"), header + row("ge-0/0/2", "BLK", "DIS") + "\r\n");
}

}  // namespace
}  // namespace trallis
