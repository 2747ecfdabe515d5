// The spanning trees of the switch triangle, computed from the committed rows
// into tempstp and tempvstp, and the VLAN's port table.
#include "switching/spanning_tree.h"

#include "store/commit_rollback.h"

#include "switching/stp_port_table.h"
#include "switching/switch_fixture.h"

namespace trallis {
namespace {

using Rows = std::vector<std::string>;

class SpanningTree : public test::SwitchTriangle {
protected:
    Rows tempstp() { return rows("SELECT devname, ports, rootswitch, rootport, desport FROM tempstp ORDER BY rowid"); }
    Rows tempstp_of(const std::string& dev) {
        return rows("SELECT ports, rootport, desport FROM tempstp WHERE devname = '" + dev + "' ORDER BY rowid");
    }
    void priority(const std::string& dev, int p) {
        db().run("UPDATE stp_details_pmt SET bridge_priority = ? WHERE dev_name = ?", p, dev);
    }
    void member(const std::string& dev, int vlan, int priority = 32768) {
        db().run("INSERT INTO vstp_details_pmt (dev_num, dev_name, vlan_id, vlan_name, bridge_priority) "
                 "SELECT dev_num, dev_name, ?, 'v', ? FROM dev_names WHERE dev_name = ?",
                 vlan, priority, dev);
    }
};

TEST_F(SpanningTree, OpenedNetworkElectsTheLowestMacWithoutACommit) {
    compute_stp_topology(sim());
    EXPECT_EQ(elect_stp_root_bridge(sim()), "SW2#00A0.c914.a7d1");
    EXPECT_EQ(rows("SELECT ports FROM tempstp WHERE devname = 'SW2' AND rootswitch = 1 AND desport = 1"),
              (Rows{"ge-0/0/0", "ge-0/0/1", "ge-0/0/2"}));
    // SW1 and SW3 face the root; on their own link SW1 (lower MAC) designates
    // and SW3's port stays blocked.
    EXPECT_EQ(tempstp_of("SW1"), (Rows{"ge-0/0/2|0|1", "ge-0/0/0|1|0", "ge-0/0/1|0|1"}));
    EXPECT_EQ(tempstp_of("SW3"), (Rows{"ge-0/0/1|1|0"}));
}

TEST_F(SpanningTree, EveryLoadGivesTheTreeOfOpenExportedFile) {
    compute_stp_topology(sim());
    const Rows opened = tempstp();
    ASSERT_FALSE(opened.empty());
    // Load Config of the export, whose dump has no switch sections, before
    // and after a commit; then of a save with them.
    ASSERT_EQ(load_network(sim(), test::switch_triangle_export(), NetworkSource::saved_config).message, "");
    compute_stp_topology(sim());
    EXPECT_EQ(tempstp(), opened);
    sim().prompt.edit_banner = "[edit]";
    commit_check(sim(), "commit");
    ASSERT_EQ(sim().statement.cmd_output, "commit complete");
    compute_stp_topology(sim());
    EXPECT_EQ(tempstp(), opened);
    priority("SW3", 4096);
    const auto saved = program.sim().file("config") / "tree.jcf";
    ASSERT_EQ(save_network(sim(), saved).message, "");
    compute_stp_topology(sim());
    const Rows with_priority = tempstp();
    ASSERT_EQ(load_network(sim(), saved, NetworkSource::saved_config).message, "");
    compute_stp_topology(sim());
    EXPECT_EQ(tempstp(), with_priority);  // the saved rows stay, none added
    EXPECT_EQ(rows("SELECT count(*) FROM stp_details_pmt"), Rows{"5"});
}

TEST_F(SpanningTree, RootByPriorityThenTieBrokenAmongTheTied) {
    struct Case {
        std::vector<std::pair<std::string, int>> priorities;
        std::string root;
    } cases[] = {
        {{{"SW3", 4096}}, "SW3#00A0.c914.e5f6"},
        {{{"SW3", 4096}, {"SW1", 4096}}, "SW1#00A0.c914.b2c3"},
        {{{"SW1", 0}, {"R1", 0}}, "SW1#00A0.c914.b2c3"},  // a router never wins
        {{{"SW1", 40960}, {"SW3", 40960}}, "SW2#00A0.c914.a7d1"},
    };
    for (const auto& c : cases) {
        db().run("UPDATE stp_details_pmt SET bridge_priority = 32768");
        for (const auto& [dev, p] : c.priorities) priority(dev, p);
        EXPECT_EQ(elect_stp_root_bridge(sim()), c.root);
    }
}

TEST_F(SpanningTree, BlockedPortMovesWithTheRoot) {
    priority("SW3", 4096);
    compute_stp_topology(sim());
    // SW3 root: SW1 and SW2 tie on priority, SW2's lower MAC designates their link.
    EXPECT_EQ(tempstp_of("SW1"), (Rows{"ge-0/0/2|0|1", "ge-0/0/1|1|0"}));
    EXPECT_EQ(tempstp_of("SW2"), (Rows{"ge-0/0/2|0|1", "ge-0/0/0|0|1", "ge-0/0/1|1|0"}));
}

TEST_F(SpanningTree, EveryComputationStartsFromAnEmptyTable) {
    compute_stp_topology(sim());
    const Rows first = tempstp();
    compute_stp_topology(sim());
    EXPECT_EQ(tempstp(), first);
    // A load and an opening of the simulator leave no tree of the old network.
    ASSERT_EQ(load_network(sim(), test::switch_triangle_export(), NetworkSource::designer_export).message, "");
    EXPECT_TRUE(tempstp().empty());
    compute_stp_topology(sim());
    ASSERT_EQ(open_simulator(sim()), "");
    EXPECT_TRUE(tempstp().empty());
    ASSERT_EQ(load_network(sim(), test::switch_triangle_export(), NetworkSource::designer_export).message, "");
    db().run("DELETE FROM stp_details_pmt");
    compute_stp_topology(sim());
    EXPECT_TRUE(tempstp().empty());
}

TEST_F(SpanningTree, VlanTreeAmongItsMembers) {
    member("SW1", 10);
    member("SW3", 10);
    refresh_vstp_topology(sim(), 10);
    EXPECT_EQ(rows("SELECT devname, ports, rootswitch, rootport, desport, vlannum FROM tempvstp "
                   "WHERE devname <> 'PC1' AND devname <> 'R1' ORDER BY rowid"),
              (Rows{"SW1|ge-0/0/0|1|0|1|10", "SW1|ge-0/0/1|1|0|1|10", "SW1|ge-0/0/2|1|0|1|10",
                    "SW2|ge-0/0/2|0|0|1|10", "SW2|ge-0/0/0|0|1|0|10", "SW3|ge-0/0/0|0|1|0|10",
                    "SW2|ge-0/0/1|0|0|1|10"}));

    // The root's ports toward non-members show blocked; SW3's port toward the
    // designated SW2 has no role.
    words("show spanning-tree interface vlan-id 10");
    const std::string mac1 = "00A0.c914.b2c3", mac3 = "00A0.c914.e5f6";
    EXPECT_EQ(show_vstp_interface_table(sim()),
              "Spanning tree interface parameters for VLAN 10\r\n" + stp_port_table_header() +
                  stp_port_line("ge-0/0/0", 128, mac1, "BLK", "DIS") +
                  stp_port_line("ge-0/0/1", 128, mac1, "FWD", "DESG") +
                  stp_port_line("ge-0/0/2", 128, mac1, "BLK", "DIS"));
    use("SW3");
    EXPECT_EQ(show_vstp_interface_table(sim()),
              "Spanning tree interface parameters for VLAN 10\r\n" + stp_port_table_header() +
                  stp_port_line("ge-0/0/0", 128, mac3, "FWD", "RP") +
                  stp_port_line("ge-0/0/1", 128, mac3, "BLK", "DIS"));
}

TEST_F(SpanningTree, RootMarkLeadsTheCommonTreeOnly) {
    db().run("UPDATE stp_details_pmt SET root_switch = 1 WHERE dev_name = 'SW3'");
    priority("SW1", 4096);
    EXPECT_EQ(elect_stp_root_bridge(sim()), "SW3#00A0.c914.e5f6");
    // A VLAN's root comes from its members' priorities, then MACs: SW2.
    member("SW1", 10);
    member("SW2", 10);
    refresh_vstp_topology(sim(), 10);
    EXPECT_EQ(rows("SELECT devname, ports FROM tempvstp WHERE rootswitch = 1 ORDER BY rowid"),
              (Rows{"SW2|ge-0/0/0", "SW2|ge-0/0/1", "SW2|ge-0/0/2"}));
}

TEST_F(SpanningTree, VlanOfOneMemberHasNoRows) {
    member("SW1", 10);
    member("SW3", 10);
    refresh_vstp_topology(sim(), 10);
    member("SW2", 20);
    refresh_vstp_topology(sim(), 20);
    EXPECT_TRUE(rows("SELECT * FROM tempvstp").empty());
    words("show spanning-tree interface vlan-id 20");
    use("SW2");
    // Cabled ports without a role in this VLAN are listed blocked.
    const std::string mac2 = "00A0.c914.a7d1";
    EXPECT_EQ(show_vstp_interface_table(sim()),
              "Spanning tree interface parameters for VLAN 20\r\n" + stp_port_table_header() +
                  stp_port_line("ge-0/0/0", 128, mac2, "BLK", "DIS") +
                  stp_port_line("ge-0/0/1", 128, mac2, "BLK", "DIS") +
                  stp_port_line("ge-0/0/2", 128, mac2, "BLK", "DIS"));
}

TEST_F(SpanningTree, PortLineLayout) {
    db().run("INSERT INTO stp_interfacedet_pmt (int_name, port_priority, dev_num, dev_name) "
             "VALUES ('ge-0/0/1', 16, 1, 'SW1'), ('all', 32, 1, 'SW1')");
    EXPECT_EQ(get_stp_port_priority(sim(), "ge-0/0/1"), 16);
    EXPECT_EQ(get_stp_port_priority(sim(), "ge-0/0/0"), 128);  // the "all" row is not read
    EXPECT_EQ(stp_port_line("ge-0/0/1", 128, "00A0.c914.b2c3", "FWD", "DESG"),
              "ge-0/0/1.0   128      128                 00A0.c914.b2c3        19         FWD    DESG\r\n");
    EXPECT_EQ(stp_port_line("ge-0/0/1", 128, "", "BLK", "DIS").substr(42, 22), std::string(22, ' '));
}

}  // namespace
}  // namespace trallis
