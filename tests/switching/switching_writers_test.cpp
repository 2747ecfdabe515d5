// The VLAN, PoE, STP and VSTP statements on the switch triangle: the rows
// each handler writes, reached through the names the dispatch calls, and the
// model limits of the value checks before them.
#include <gtest/gtest.h>

#include "cli/statement_parser.h"
#include "grammar/vlan_queries.h"
#include "simulation/statement_handlers.h"
#include "store/commit_rollback.h"
#include "store/load_save.h"
#include "switching/switch_fixture.h"
#include "switching/switching_handlers.h"

namespace trallis {
namespace {

using Id = StatementHandlerId;

using Rows = std::vector<std::string>;

// Adds a table of switching handlers to the triangle fixture, so each test can call a statement's
// handler directly by its id or type a whole line through the parser of the active switch.
class SwitchingWriters : public test::SwitchTriangle {
protected:
    void SetUp() override {
        // The base setup runs first: it opens the simulator, loads the exported triangle and makes
        // SW1 the active device, so every test starts on SW1 unless it calls use().
        test::SwitchTriangle::SetUp();
        // The table starts empty and is filled here. The run() helper looks handlers up in it, so
        // a handler that is not registered shows up as a failed lookup.
        register_switching_handlers(handlers);
    }
    // Runs a statement's handler with its words in cmd_words.
    bool run(StatementHandlerId handler, const std::string& statement) {
        // Fills cmd_words with the statement's words, the verb left out, in the form the parser
        // would leave them.
        words(statement);
        // The output is cleared so that a refusal read after the call comes only from this
        // handler.
        sim().statement.cmd_output.clear();
        const StatementHandler* h = handlers.find(handler);
        // A missing handler is reported by name and makes run() return false, so the null pointer
        // is never called.
        EXPECT_NE(h, nullptr) << statement_handler_name(handler);
        return h && (*h)(sim(), {});
    }
    // ifnull shows a VLAN without an id as "none". In "10|sales|it's office|600||0||1" the id is
    // 10, the aging time 600, the port mode empty, the logical interface 0, the address empty and
    // dev_ref 1, which is SW1.
    Rows vlans() { return rows("SELECT ifnull(vlan_id, 'none'), vlan_name, description, mac_table_aging, "
                               "port_mode, logical_interface_number, address, dev_ref FROM vlan_details_temp "
                               "ORDER BY rowid"); }
    // One row per VLAN id on each switch, with dev_num giving the switch.
    Rows vstp() { return rows("SELECT dev_num, vlan_id, vlan_name FROM vstp_details_temp ORDER BY rowid"); }
    Rows vstp_ports() {
        // Rows are read in rowid order, which is insertion order, so the tests also check the
        // order in which the handlers added rows.
        return rows("SELECT dev_num, vlan_id, int_name, cost, edge, block, int_status, norootport "
                    "FROM vstp_interfacedet_temp ORDER BY rowid");
    }
    // Types a configuration statement through the parser of the active device.
    std::string refusal(const std::string& line) {
        // statementpath_check parses the line as a configuration statement, so the prompt is put
        // into Configuration mode first.
        sim().prompt.cli_mode = CliMode::Configuration;
        sim().statement.cmd_output.clear();
        // An accepted line gives an empty string. A refused line gives the message the check left
        // in cmd_output, which was cleared just before.
        return statementpath_check(sim(), line) ? "" : sim().statement.cmd_output;
    }

    // Filled in SetUp and read only by run().
    StatementHandlers handlers;
};

TEST_F(SwitchingWriters, VlanRowsFollowTheirStatements) {
    // Going through the parser stores the VLAN with no id on SW1, so vlan_id reads "none" and
    // logical_interface_number reads 0.
    EXPECT_EQ(refusal("set vlans sales description [it's office]"), "");
    EXPECT_EQ(vlans(), Rows{"none|sales|it's office|||0||1"});
    EXPECT_FALSE(vlan_id_exists(sim(), "0"));  // no id: never found as an id
    EXPECT_TRUE(vstp().empty());

    run(Id::set_vlan_parameter, "vlans sales vlan-id 10");
    // The name is typed in capitals, yet the aging time lands on the "sales" row, so the row is
    // matched by name whatever the letter case.
    run(Id::set_vlan_parameter, "vlans SALES mac-table-aging-time 600");
    EXPECT_EQ(vlans(), Rows{"10|sales|it's office|600||0||1"});
    // Giving the VLAN an id is what creates its VSTP row, here for device 1 with id 10.
    EXPECT_EQ(vstp(), Rows{"1|10|sales"});

    // A new id moves the VLAN's VSTP rows; nothing of id 10 is left.
    run(Id::set_vlan_parameter, "vlans sales vlan-id 20");
    EXPECT_EQ(vlans(), Rows{"20|sales|it's office|600||0||1"});
    EXPECT_EQ(vstp(), Rows{"1|20|sales"});
    // The interface rows are moved to the new id as well: exactly one row is left, and it carries
    // 20.
    EXPECT_EQ(rows("SELECT vlan_id FROM vstp_interfacedet_temp"), Rows{"20"});

    // Another switch keeps rows of its own.
    use("SW2");
    run(Id::set_vlan_parameter, "vlans sales vlan-id 20");
    // SW2's row has dev_ref 2 and none of SW1's description or aging time, so settings stay with
    // the switch that set them.
    EXPECT_EQ(vlans(), (Rows{"20|sales|it's office|600||0||1", "20|sales||||0||2"}));
    EXPECT_EQ(vstp(), (Rows{"1|20|sales", "2|20|sales"}));
}

TEST_F(SwitchingWriters, OnlyABracketGroupHasBlanks) {
    struct Case {
        const char* line;
        const char* refusal;
    };
    // A bracket group counts as a single name only when it holds no blanks. "[lab]" is stored as
    // "lab", but "[a b]" and the padded "[ lab ]" are refused where an identifier is expected.
    const std::vector<Case> cases = {
        {"set vlans AEROSPACE vlan-id 30", ""},
        {"set interfaces ge-0/0/1 unit 0 family ethernet-switching vlan members AEROSPACE", ""},
        {"set protocols vstp vlan AEROSPACE bridge-priority 4096", ""},
        {"set vlans AEROSPACE description MYSPACE", ""},
        {"set vlans [a b] vlan-id 40", "syntax error, expecting <identifier>."},
        {"set vlans [ lab ] vlan-id 40", "syntax error, expecting <identifier>."},
        {"set vlans [lab] vlan-id 40", ""},
        {"set system host-name [a b]", "syntax error, expecting <identifier>."},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.line), c.refusal) << c.line;
    // The description statement updates the existing AEROSPACE row instead of adding one, and
    // "[lab]" makes a VLAN named lab with id 40.
    EXPECT_EQ(vlans(), (Rows{"30|AEROSPACE|MYSPACE|||0||1", "40|lab||||0||1"}));
    EXPECT_EQ(rows("SELECT vlan_name FROM vlan_interfacedet_temp"), Rows{"AEROSPACE"});
    // AEROSPACE takes the 4096 set for it, while lab keeps the default bridge priority of 32768.
    EXPECT_EQ(rows("SELECT vlan_name, bridge_priority FROM vstp_details_temp ORDER BY rowid"),
              (Rows{"AEROSPACE|4096", "lab|32768"}));
}

TEST_F(SwitchingWriters, UnitAddressMembersAndPortMode) {
    run(Id::set_vlan_interface_member, "interfaces ge-0/0/1 unit 0 family ethernet-switching port-mode trunk");
    // The port mode is stored on VLAN rows, so on a switch with no VLAN it is dropped rather than
    // kept for later.
    EXPECT_TRUE(vlans().empty());  // a switch without VLANs stores nothing

    run(Id::set_vlan_parameter, "vlans sales vlan-id 10");
    run(Id::set_vlan_parameter, "vlans lab vlan-range 20-30");
    run(Id::set_vlan_unit_address, "interfaces vlan unit 10 family inet address 10.1.1.1/24");
    run(Id::set_vlan_interface_member, "interfaces ge-0/0/1 unit 0 family ethernet-switching port-mode trunk");
    // The trunk mode is written on every SW1 VLAN row. Unit 10 is matched to the VLAN with id 10,
    // which gets logical interface 10 and the address without its /24. The range VLAN keeps no id.
    EXPECT_EQ(vlans(), (Rows{"10|sales|||trunk|10|10.1.1.1|1", "none|lab|||trunk|0||1"}));

    run(Id::set_vlan_interface_member, "interfaces ge-0/0/3 unit 0 family ethernet-switching vlan members sales");
    run(Id::set_vlan_interface_member, "interfaces ge-0/0/3 unit 0 family ethernet-switching vlan members lab");
    run(Id::set_vlan_interface_member, "interfaces ge-0/0/3 unit 0 family ethernet-switching native-vlan-id 10");
    use("SW2");
    run(Id::set_vlan_interface_member, "interfaces ge-0/0/3 unit 0 family ethernet-switching vlan members lab");
    // After the three SW1 statements only the lab membership of ge-0/0/3 is left, and
    // native-vlan-id adds no row. SW2's statement adds a separate row with device 2.
    EXPECT_EQ(rows("SELECT * FROM vlan_interfacedet_temp ORDER BY rowid"),
              (Rows{"ge-0/0/3|lab|1", "ge-0/0/3|lab|2"}));
}

TEST_F(SwitchingWriters, PoeSettingsOfTheActiveSwitch) {
    const std::string sw1 = "SELECT int_name, int_status, max_power, priority FROM poe_details_temp WHERE dev_num = 1 "
                            "ORDER BY rowid";
    // "all" sets the priority on every PoE row of the active switch, ge-0/0/0 included.
    run(Id::set_poe_parameter, "poe interface all priority high");
    run(Id::set_poe_parameter, "poe interface ge-0/0/1 maximum-power 15.5");
    run(Id::set_poe_parameter, "poe interface ge-0/0/2 disable");
    run(Id::set_poe_parameter, "poe interface ge-0/0/3 maximum-power 18");
    // Columns are interface, status, maximum power and priority. disable sets the status to 0, and
    // ports without a maximum power keep 0.
    EXPECT_EQ(rows(sw1), (Rows{"ge-0/0/0|1|0|high", "ge-0/0/1|1|15.5|high", "ge-0/0/2|0|0|high",
                               "ge-0/0/3|1|18|high"}));
    // The other switches keep their defaults: priority "UA" and power 0.
    EXPECT_EQ(rows("SELECT DISTINCT priority, max_power FROM poe_details_temp WHERE dev_num <> 1"),
              Rows{"UA|0"});
    // The handlers write only the _temp tables. The _pmt copies change only on commit.
    EXPECT_EQ(rows("SELECT DISTINCT max_power FROM poe_details_pmt"), Rows{"0"});  // until commit

    run(Id::set_poe_parameter, "poe guard-band 10");
    run(Id::set_poe_parameter, "poe management static");
    // The guard band and the management mode are stored on the network, not in the PoE rows.
    EXPECT_EQ(sim().network.poe_guard_band, 10);
    EXPECT_EQ(sim().network.poe_management, "static");
}

TEST_F(SwitchingWriters, PoeLimitsFollowTheModel) {
    struct Case {
        const char* device;
        const char* line;
        const char* refusal;
    } cases[] = {
        {"SW1", "set poe interface ge-0/0/1 maximum-power 18.6", ""},
        {"SW1", "set poe interface ge-0/0/1 maximum-power 18.7", "syntax error, expecting <identifier>."},
        {"SW2", "set poe interface ge-0/0/1 priority high", ""},
        {"SW2", "set poe interface ge-0/0/8 priority high", "This command is supported only for first 8 ports"},
        {"SW3", "set poe interface ge-0/0/2 maximum-power 30", ""},
        {"SW3", "set poe interface ge-0/1/0 disable", "This command is not supported for uplink ports"},
    };
    // Each line is checked against the limits of its own switch model. SW1 stops between 18.6 and
    // 18.7 W, SW2 accepts only its first 8 ports, so ge-0/0/8 is refused, and SW3 accepts 30 W but
    // refuses its uplink port ge-0/1/0.
    for (const auto& c : cases) {
        use(c.device);
        EXPECT_EQ(refusal(c.line), c.refusal) << c.device << ": " << c.line;
    }
}

TEST_F(SwitchingWriters, VlanIdMessagesAndBounds) {
    // Gives SW1 a VLAN with id 10, so the duplicate case below has an id to collide with.
    run(Id::set_vlan_parameter, "vlans sales vlan-id 10");
    struct Case {
        const char* device;
        const char* line;
        const char* refusal;
    } cases[] = {
        {"SW1", "set vlans lab vlan-id 1", "VLAN 1is the default vlan give a different number"},
        {"SW1", "set vlans lab vlan-id 10", "This Vlan number already exists,give a different number"},
        {"SW1", "set vlans lab vlan-id 4096", ""},
        {"SW3", "set vlans lab vlan-id 1024", ""},
        {"SW3", "set vlans lab vlan-id 1025", "syntax error, expecting <identifier>."},
        {"SW1", "set protocols vstp vlan nosuch bridge-priority 4096",
         "vlan name or vlan id doesn't exist or there is no entry in the vlan database"},
    };
    // The id ranges differ by model: id 4096 passes on SW1, while SW3 stops at 1024. A VSTP line
    // that names an unknown VLAN is refused by the value check, before any handler runs.
    for (const auto& c : cases) {
        use(c.device);
        EXPECT_EQ(refusal(c.line), c.refusal) << c.device << ": " << c.line;
    }
}

TEST_F(SwitchingWriters, StpRowsOfTheActiveSwitch) {
    const std::string bridge = "SELECT dev_name, bridge_priority, stp_status FROM stp_details_temp ORDER BY rowid";
    run(Id::set_stp_parameter, "protocols stp bridge-priority 4096");
    run(Id::set_stp_parameter, "protocols stp disable");
    // Only SW1's bridge row changes. After disable, SW1 reads stp_status 1, while the untouched
    // SW2 reads 0 with the default priority 32768.
    EXPECT_EQ(rows(bridge + " LIMIT 2"), (Rows{"SW1|4096|1", "SW2|32768|0"}));

    run(Id::set_stp_parameter, "protocols stp interface ge-0/0/1 edge");
    run(Id::set_stp_parameter, "protocols stp interface ge-0/0/1 priority 16");
    run(Id::set_stp_parameter, "protocols stp interface all mode point-to-point");
    run(Id::set_stp_parameter, "protocols stp interface all no-root-port");
    // Settings for the same interface gather on one row, here edge and priority 16 for ge-0/0/1.
    // The "all" statements share a row of their own, and fields not set read "UA".
    EXPECT_EQ(rows("SELECT * FROM stp_interfacedet_temp ORDER BY rowid"),
              (Rows{"ge-0/0/1|edge|UA|0|16|1|SW1", "all|UA|point-to-point|1|0|1|SW1"}));

    // A device whose bridge row went missing gets it back with the setting.
    db().run("DELETE FROM stp_details_temp WHERE dev_name = 'SW2'");
    use("SW2");
    run(Id::set_stp_parameter, "protocols stp hello-time 4");
    EXPECT_EQ(rows("SELECT dev_num, hello_time, bridge_priority FROM stp_details_temp WHERE dev_name = 'SW2'"),
              Rows{"2|4|32768"});
}

TEST_F(SwitchingWriters, VstpRowsPerVlanAndInterface) {
    run(Id::set_vlan_parameter, "vlans sales vlan-id 10");
    run(Id::set_vlan_parameter, "vlans lab vlan-id 20");
    // Makes a VLAN named "30" whose id is 40, so the name and the id differ.
    run(Id::set_vlan_parameter, "vlans 30 vlan-id 40");
    // A VLAN with no id gets no VSTP row, so the "all" statements below never reach it.
    run(Id::set_vlan_parameter, "vlans draft description later");

    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan 10 bridge-priority 8192"));
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan lab hello-time 4"));
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan 30 max-age 10"));  // digits: an id
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan all forward-delay 20"));
    EXPECT_EQ(rows("SELECT vlan_id, bridge_priority, hello_time, forward_delay, max_age FROM vstp_details_temp "
                   "ORDER BY rowid"),
              (Rows{"10|8192|0|20|0", "20|32768|4|20|0", "40|32768|0|20|0"}));

    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan 10 interface ge-0/0/1 cost 10"));
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan 10 interface ge-0/0/2 edge"));
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan 10 interface ge-0/0/1 disable"));
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter,
                    "protocols vstp vlan all interface ge-0/0/3 bpdu-timeout-action block"));
    // The first three rows are placeholders with interface "none", made when each id was set.
    // disable sets int_status 1 on the existing ge-0/0/1 row. "all" adds one ge-0/0/3 row for each
    // VLAN that has a VSTP row.
    EXPECT_EQ(vstp_ports(), (Rows{"1|10|none|0|UA|UA|0|UA", "1|20|none|0|UA|UA|0|UA", "1|40|none|0|UA|UA|0|UA",
                                  "1|10|ge-0/0/1|10|UA|UA|1|UA", "1|10|ge-0/0/2|0|edge|UA|0|UA",
                                  "1|10|ge-0/0/3|0|UA|block|0|UA", "1|20|ge-0/0/3|0|UA|block|0|UA",
                                  "1|40|ge-0/0/3|0|UA|block|0|UA"}));

    // A VLAN known by its name only has no VSTP rows yet: refused.
    EXPECT_FALSE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan draft bridge-priority 4096"));
    // The refusal text is left in cmd_output, where the dispatcher can show it.
    EXPECT_EQ(sim().statement.cmd_output, "vlan name or vlan id doesn't exist or there is no entry in the vlan database");

    // "all" in other letters, which the value check takes as all, is every VLAN.
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan ALL max-age 30"));
    EXPECT_TRUE(run(Id::set_vstp_vlan_parameter, "protocols vstp vlan All interface ge-0/0/0 edge"));
    // The spelling "ALL" reached every VSTP row, and "All" reached every VSTP interface row.
    EXPECT_EQ(rows("SELECT max_age FROM vstp_details_temp ORDER BY rowid"), (Rows{"30", "30", "30"}));
    EXPECT_EQ(rows("SELECT vlan_id FROM vstp_interfacedet_temp WHERE int_name = 'ge-0/0/0' AND edge = 'edge' "
                   "ORDER BY rowid"),
              (Rows{"10", "20", "40"}));
}

TEST_F(SwitchingWriters, SavedSwitchNetworkLoadsBackWhole) {
    run(Id::set_vlan_parameter, "vlans sales vlan-id 10");
    run(Id::set_vlan_parameter, "vlans draft description later");
    run(Id::set_vlan_interface_member, "interfaces ge-0/0/3 unit 0 family ethernet-switching vlan members sales");
    run(Id::set_stp_parameter, "protocols stp bridge-priority 4096");
    run(Id::set_stp_parameter, "protocols stp interface ge-0/0/1 priority 16");
    use("SW3");
    run(Id::set_vlan_parameter, "vlans sales vlan-id 10");
    run(Id::set_vstp_vlan_parameter, "protocols vstp vlan sales interface ge-0/0/1 cost 5");
    sim().prompt.cli_mode = CliMode::Configuration;
    sim().prompt.edit_banner = "[edit]";
    // The commit copies each _temp table into its _pmt table. The save and load below carry both
    // sets.
    commit_check(sim(), "commit");
    ASSERT_EQ(sim().statement.cmd_output, "commit complete");

    const std::vector<std::string> tables = {"vlan_details", "vlan_interfacedet", "stp_details",
                                             "stp_interfacedet", "vstp_details", "vstp_interfacedet"};
    auto contents = [&] {
        std::vector<Rows> out;
        for (const auto& t : tables)
            for (const char* suffix : {"_pmt", "_temp"})
                out.push_back(rows("SELECT * FROM " + t + suffix + " ORDER BY rowid"));
        return out;
    };
    const auto saved = contents();
    // Three VLAN rows are committed: sales on SW1, draft with no id, and sales on SW3.
    EXPECT_EQ(rows("SELECT ifnull(vlan_id, 'none') FROM vlan_details_pmt ORDER BY rowid"),
              (Rows{"10", "none", "10"}));
    const auto file = program.folder() / "config" / "switches.jcf";
    ASSERT_EQ(save_network(sim(), file).message, "");

    // Reopening the simulator empties the tables, as the next check shows, so the load has to
    // restore every row.
    ASSERT_EQ(open_simulator(sim()), "");
    EXPECT_TRUE(rows("SELECT * FROM vlan_details_pmt").empty());
    ASSERT_EQ(load_network(sim(), file, NetworkSource::saved_config).message, "");
    // All twelve tables, both _pmt and _temp, come back row for row in the same order.
    EXPECT_EQ(contents(), saved);

    // An older dump without the switch sections leaves them empty, but for
    // the STP row that every device gets with its default settings.
    ASSERT_EQ(load_network(sim(), test::switch_triangle_export(), NetworkSource::saved_config).message, "");
    EXPECT_TRUE(rows("SELECT vlan_name FROM vlan_details_temp UNION ALL SELECT int_name FROM stp_interfacedet_pmt")
                    .empty());
    EXPECT_EQ(rows("SELECT dev_name, bridge_priority FROM stp_details_pmt ORDER BY rowid"),
              (Rows{"SW1|32768", "SW2|32768", "SW3|32768", "R1|32768", "PC1|32768"}));
}

}  // namespace
}  // namespace trallis
