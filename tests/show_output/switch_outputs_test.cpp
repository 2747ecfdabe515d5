// VLAN, Ethernet-switching and PoE outputs and the switch's configuration.
#include <gtest/gtest.h>

#include "platform/text_util.h"
#include "show_output/show_dispatch.h"
#include "show_output/switch_config_blocks.h"
#include "show_output/switch_config_output.h"
#include "show_output/vlan_poe_outputs.h"
#include "show_fixture.h"

namespace trallis {
namespace {

// Switch SW1 has six ports, ge-0/0/0 to ge-0/0/5, and is active as an EX3200-24P, which the PoE
// table treats as a PoE model.
class SwitchOutputs : public test::ShowFixture, public ::testing::Test {
protected:
    SwitchOutputs() {
        n_ = add_device("SW1");
        for (int port = 0; port < 6; ++port)
            db().run("INSERT INTO interface_details_pmt (interface_name, interface_ip, int_status, "
                     "dev_num) VALUES (?, 'NA', 1, ?)",
                     "ge-0/0/" + std::to_string(port), n_);
        become("SW1", DeviceKind::Switch, "EX3200-24P");
    }
    static std::string col(std::string s, std::size_t w) {
        if (s.size() < w) s.append(w - s.size(), ' ');
        return s;
    }
    // Adds the VLAN under SW1's number and one membership row per listed port; an empty list gives
    // a VLAN with no ports.
    void vlan(int id, const std::string& name, const std::vector<int>& ports) {
        db().run("INSERT INTO vlan_details_pmt (vlan_id, vlan_name, dev_ref) VALUES (?, ?, ?)", id,
                 name, n_);
        for (int p : ports)
            db().run("INSERT INTO vlan_interfacedet_pmt VALUES (?, ?, ?)",
                     "ge-0/0/" + std::to_string(p), name, n_);
    }
    // What one of the appending block writers gives on its own.
    std::string block(void (*append)(Simulation&, std::string&)) {
        // Starts from an empty string, so the result is only what this one writer appends.
        std::string out;
        append(sim(), out);
        return out;
    }
    std::int64_t n_ = 0;
};

// With no VLANs every port falls to Default, shown four to a line with a trailing comma.
TEST_F(SwitchOutputs, VlanTable) {
    EXPECT_EQ(test::lines(show_vlans(sim()))[1],
              col("Default", 20) + col("", 10) +
                  "ge-0/0/0.0,ge-0/0/1.0,ge-0/0/2.0,ge-0/0/3.0,");
    // Every port now has a VLAN, so Default's row has no interfaces. VLANs are listed in the order
    // added here (200 before 30), not by tag.
    vlan(10, "sales", {0, 1, 2, 3, 4});
    vlan(200, "empty", {});
    vlan(30, "lab", {5});
    const auto out = test::lines(show_vlans(sim()));
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], "Name                Tag       Interfaces");
    EXPECT_EQ(out[1], col("Default", 20) + std::string(9, ' '));
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(out[3], col("sales", 20) + "10" + std::string(8, ' ') +
                          "ge-0/0/0.0,ge-0/0/1.0,ge-0/0/2.0,ge-0/0/3.0,");
    // The fifth port of sales wraps to a line indented 30 spaces, past the name and tag columns.
    EXPECT_EQ(out[4], std::string(30, ' ') + "ge-0/0/4.0");
    EXPECT_EQ(out[5], col("empty", 20) + "200" + std::string(6, ' '));
    EXPECT_EQ(out[6], col("lab", 20) + "30" + std::string(8, ' ') + "ge-0/0/5.0");
}

TEST_F(SwitchOutputs, PortToVlanTable) {
    vlan(10, "sales", {1});
    vlan(20, "lab", {1});
    const auto out = test::lines(ethernet_switching_interfaces(sim()));
    // There is one line per port after the header. ge-0/0/1, a member of both sales and lab, shows
    // only sales, the VLAN added first. ge-0/0/0, in no VLAN, shows Default.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], "Interface         State  VLAN members      Blocking");
    EXPECT_EQ(out[1], col("ge-0/0/0.0", 18) + col("up", 7) + col("Default", 18) + "unblocked");
    EXPECT_EQ(out[2], col("ge-0/0/1.0", 18) + col("up", 7) + col("sales", 18) + "unblocked");
    EXPECT_EQ(out[7], "");
}

TEST_F(SwitchOutputs, PoeTableByModel) {
    // A row holding only a status takes the defaults: Enabled, 15.4w and Low on this model. The
    // full row shows its own 10w and "high" as stored, with status 0 read as Disabled.
    db().run("INSERT INTO poe_details_pmt (int_name, int_status, dev_num) VALUES ('ge-0/0/0', 1, ?)", n_);
    db().run("INSERT INTO poe_details_pmt VALUES ('ge-0/0/1', 0, 10, 'high', ?)", n_);
    const std::string rest = col("3.2w", 19) + "0";
    const auto out = test::lines(poe_interfaces(sim()));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "Interface   Admin status   Oper status  Max power  Priority  Power consumption  Class");
    EXPECT_EQ(out[1], col("ge-0/0/0", 12) + col("Enabled", 15) + col("ON", 13) + col("15.4w", 11) +
                          col("Low", 10) + rest);
    EXPECT_EQ(out[2], col("ge-0/0/1", 12) + col("Disabled", 15) + col("ON", 13) + col("10w", 11) +
                          col("high", 10) + rest);
    // On the EX2200-24P-4G the default maximum power is 30.0w instead.
    become("SW1", DeviceKind::Switch, "EX2200-24P-4G");
    EXPECT_NE(poe_interfaces(sim()).find(col("30.0w", 11)), std::string::npos);
    become("SW1", DeviceKind::Switch, "EX8200-48T");
    // The EX8200-48T is not a PoE model, so the command answers with a refusal text instead of a
    // table.
    show_cmd(sim(), "show poe interface");
    EXPECT_EQ(sim().statement.cmd_output, "POE command is not supported for this device");
}

TEST_F(SwitchOutputs, StpBlockDefaultsAndTheAllRow) {
    // The "all" row sets priority 64 for ports with no row of their own. ge-0/0/1's own row gives
    // edge = yes and leaves its priority at the default 128.
    db().run("INSERT INTO stp_interfacedet_pmt (int_name, port_priority, dev_num, dev_name) "
             "VALUES ('all', 64, ?, 'SW1')", n_);
    db().run("INSERT INTO stp_interfacedet_pmt (int_name, edge, dev_num, dev_name) "
             "VALUES ('ge-0/0/1', 'yes', ?, 'SW1')", n_);
    const auto out = test::lines(block(append_stp_config));
    // The block is seven head lines, six lines per port for six ports, then three closing lines.
    // Port records start at 7 and 13, with the priority on each record's fifth line.
    ASSERT_EQ(out.size(), 7u + 6 * 6 + 3);
    EXPECT_EQ(out[0], "      protocols{");
    EXPECT_EQ(out[1], std::string(11, ' ') + "stp{");
    EXPECT_EQ(out[2], std::string(15, ' ') + "bridge-priority = 32768");
    EXPECT_EQ(out[7], std::string(16, ' ') + "interface ge-0/0/0{");
    EXPECT_EQ(out[11], std::string(20, ' ') + "priority = 64");
    EXPECT_EQ(out[14], std::string(20, ' ') + "edge = yes");
    EXPECT_EQ(out[15], std::string(20, ' ') + "mode = unassigned");
    EXPECT_EQ(out[17], std::string(20, ' ') + "priority = 128");
    EXPECT_EQ(out[43], "");
    EXPECT_EQ(out.back(), "     }");
}

TEST_F(SwitchOutputs, VstpBlockListsEveryPortInEveryVlan) {
    // With no VSTP rows, the block still opens and closes around an empty line.
    EXPECT_EQ(test::lines(block(append_vstp_config)),
              (std::vector<std::string>{"      protocols{", std::string(11, ' ') + "vstp{", "",
                                        std::string(10, ' ') + "}", "     }"}));
    db().run("INSERT INTO vstp_details_pmt (dev_num, dev_name, vlan_id, vlan_name) "
             "VALUES (?, 'SW1', 10, 'sales')", n_);
    db().run("INSERT INTO vstp_interfacedet_pmt (dev_num, dev_name, vlan_id, vlan_name, int_name, "
             "cost, int_status) VALUES (?, 'SW1', 10, 'sales', 'ge-0/0/2', 5, 1)", n_);
    const auto out = test::lines(block(append_vstp_config));
    // The count is two head lines, five lines of VLAN settings, twelve lines per port for six
    // ports, then two and three closing lines: 84 in all. ge-0/0/2's record starts at 7 + 2*12 =
    // 31.
    ASSERT_EQ(out.size(), 2u + 5 + 6 * 12 + 2 + 3);
    EXPECT_EQ(out[2], std::string(16, ' ') + "vlan sales{");
    EXPECT_EQ(out[7], std::string(22, ' ') + "interface ge-0/0/0{");
    EXPECT_EQ(out[9], std::string(30, ' ') + "block =unassigned");
    EXPECT_EQ(out[12], std::string(25, ' ') + "cost =19");
    // ge-0/0/2 takes cost 5 from its row where the other ports show the default 19, and the line
    // after its cost reads disable.
    EXPECT_EQ(out[7 + 24 + 5], std::string(25, ' ') + "cost =5");
    EXPECT_EQ(out[7 + 24 + 6], std::string(25, ' ') + "disable");
}

TEST_F(SwitchOutputs, PoeBlockOnPoeModelsOnly) {
    // Only ports with a PoE row are listed. A row holding just a status prints maximum-power = 0
    // here, although the table shows the model's 15.4w.
    db().run("INSERT INTO poe_details_pmt (int_name, int_status, dev_num) VALUES ('ge-0/0/0', 1, ?)", n_);
    // The guard band is read from the simulation's network state, not from a table row.
    sim().network.poe_guard_band = 10;
    const auto out = test::lines(block(append_poe_config));
    EXPECT_EQ(out, (std::vector<std::string>{
                       "      poe{", std::string(10, ' ') + "guard-band = 10",
                       std::string(10, ' ') + "management = unassigned",
                       std::string(11, ' ') + "interface ge-0/0/0{",
                       std::string(15, ' ') + "int_status = enable",
                       std::string(15, ' ') + "maximum-power = 0",
                       std::string(15, ' ') + "priority = low", std::string(10, ' ') + "}", "",
                       "     }"}));
    become("SW1", DeviceKind::Switch, "EX8200-48T");
    EXPECT_EQ(block(append_poe_config), "");
}

TEST_F(SwitchOutputs, SwitchConfigurationPlacesVlanUnitsAndClosingBlocks) {
    // The committed text has three interfaces. Each Begin becomes the name with "{" and each End a
    // closing brace, at the indents seen in head.
    texts({"Begin SW1", "     Begin interfaces", "          Begin ge-0/0/0", "          End",
           "          Begin vlan", "          End", "          Begin me0", "          End", "     End",
           "End"});
    vlan(10, "sales", {});
    // Only sales gets a unit number, an address and a description; lab keeps those columns unset.
    db().run("UPDATE vlan_details_pmt SET logical_interface_number = 10, address = '10.1.1.1/24', "
             "description = 'office' WHERE vlan_name = 'sales'");
    vlan(20, "lab", {});
    become("SW1", DeviceKind::Switch, "EX8200-48T");
    show_cmd(sim(), "show configuration");
    const auto out = test::lines(sim().statement.cmd_output);
    // show configuration also writes its output to show_op.txt, followed by one CR LF.
    EXPECT_EQ(read_text(sim().file("show_op.txt")), sim().statement.cmd_output + "\r\n");
    // The generated vlan{ block, with sales's unit 10 and address, follows the text's own vlan
    // entry and comes before me0. lab, with no unit, adds nothing there.
    const std::vector<std::string> head = {
        "version \"9.6I0\";", "global {", "      interfaces{", "           ge-0/0/0{", "          }",
        "           vlan{", "          }", std::string(11, ' ') + "vlan{",
        std::string(16, ' ') + "unit 10{", std::string(21, ' ') + "family inet{",
        std::string(25, ' ') + "address = 10.1.1.1/24", std::string(20, ' ') + "}",
        std::string(15, ' ') + "}", std::string(10, ' ') + "}", "", "           me0{", "          }",
        "     }", "      vlans{", std::string(11, ' ') + "sales{",
        std::string(15, ' ') + "description = office"};
    ASSERT_GT(out.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + head.size()), head);
    EXPECT_EQ(out[head.size() + 3], std::string(15, ' ') + "vlan-id = 10");
    // The second VLAN opens its own vlans{ line, ten lines after the first one.
    EXPECT_EQ(out[head.size() + 7], "      vlans{");
    EXPECT_EQ(out[head.size() + 17], "");
    EXPECT_EQ(out[head.size() + 18], "      protocols{");
    // No PoE block on this model: an empty line stands in its place.
    EXPECT_EQ(out[out.size() - 3], "     }");
    EXPECT_EQ(out[out.size() - 2], "");
    EXPECT_EQ(out.back(), "}");
}

}  // namespace
}  // namespace trallis
