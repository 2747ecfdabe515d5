// The routing writers, reached as the console reaches them: statements typed
// on the default lab (R1 ge-0/0/0 -- ge-0/0/0 R2 so-0/1/0 -- so-0/1/0 R3)
// through the shipped grammar, the dispatch and the handlers.
#include <gtest/gtest.h>

#include "cli/statement_parser.h"
#include "platform/text_file.h"
#include "routing/ospf_writers.h"
#include "routing/rip_writers.h"
#include "store/commit_rollback.h"
#include "store/config_text.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Opens R1 in configuration mode and gives the ge-0/0/0 ends of the R1–R2 cable their addresses
// through typed statements. It then returns to R1 and clears the change flag, so each test sees
// only the changes it makes itself.
class RoutingWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::open_device(sim(), "R1", DeviceKind::Router, "M10i", CliMode::Configuration);
        sim().prompt.edit_banner = "[edit]";
        ASSERT_TRUE(set("interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/24"));
        on("R2");
        ASSERT_TRUE(set("interfaces ge-0/0/0 unit 0 family inet address 10.0.0.2/24"));
        on("R1");
        sim().config.config_changed = false;
    }

    Simulation& sim() { return program.sim(); }

    // Both names are set together; each following statement is written for that device.
    void on(const std::string& device) {
        sim().device.cur_devname = sim().device.cur_hostname = device;
    }

    // Types "set <statement>" in configuration mode; the parser's result.
    bool set(const std::string& statement) {
        sim().statement.cmd_output.clear();
        // The console text is cleared first, so after the call it holds only this statement's
        // refusal message, or nothing.
        return statementpath_check(sim(), "set " + statement);
    }

    std::string commit() {
        // Returns the console text; "commit complete" means the candidate was committed.
        sim().statement.cmd_output.clear();
        commit_check(sim(), "commit");
        return sim().statement.cmd_output;
    }

    // Every row of a query, each value as text.
    Rows rows(const std::string& sql) {
        Rows out;
        for (const DbRow& r : sim().db.query(sql)) {
            std::vector<std::string> values;
            // Every value is read as text, so numbers compare as strings such as "24".
            for (std::size_t i = 0; i < r.values.size(); ++i) values.push_back(r.text(i));
            out.push_back(values);
        }
        return out;
    }

    test::TestProgram program;
};

// ---- interfaces and static routes ------------------------------------------

TEST_F(RoutingWritersTest, AnAddressIsStoredOnItsInterfaceAndOnTheFarEndOfItsCable) {
    // R1's address is stored on its own row and also in the next_interface columns of R2's
    // ge-0/0/0, the far end of the cable. Before a commit, no row of the committed table has an
    // interface_ip other than 'UA'.
    EXPECT_EQ(rows("SELECT interface_ip, interface_mask FROM interface_details_temp "
                   "WHERE dev_num = 1 AND interface_name = 'ge-0/0/0'"),
              (Rows{{"10.0.0.1", "24"}}));
    EXPECT_EQ(rows("SELECT next_interface_ip, next_interface_mask FROM interface_details_temp "
                   "WHERE dev_num = 2 AND interface_name = 'ge-0/0/0'"),
              (Rows{{"10.0.0.1", "24"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM interface_details_pmt WHERE interface_ip <> 'UA'"),
              (Rows{{"0"}}));
}

TEST_F(RoutingWritersTest, AddressRefusalsAndAcceptances) {
    struct Case {
        const char* device;
        const char* statement;
        const char* message;  // "" when accepted
    };
    const std::vector<Case> cases = {
        // Held by another device, whatever the prefix length.
        {"R1", "interfaces ge-0/0/1 unit 0 family inet address 10.0.0.2/24",
         "This Address has already been assigned,please Choose another address"},
        {"R1", "interfaces ge-0/0/1 unit 0 family inet address 10.0.0.2/16",
         "This Address has already been assigned,please Choose another address"},
        // Held by another interface of the same device.
        {"R1", "interfaces so-0/1/0 unit 0 family inet address 10.0.0.1/24",
         "This Address has already been assigned,please Choose another address"},
        // An interface may be given its own address again, with a new prefix.
        {"R1", "interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/16", ""},
        // Only unit 0 has a block of the text to hold the address.
        {"R1", "interfaces ge-0/0/1 unit 5 family inet address 10.9.0.1/24",
         "This logical unit doesn't exist on the interface, give unit 0"},
        {"R3", "interfaces ge-0/0/1 unit 0 family inet address 10.9.0.1/24", ""},
    };
    // The candidate text and the interface table are copied before each statement, so a refused
    // statement can be shown to leave both untouched.
    for (const Case& c : cases) {
        on(c.device);
        const std::string text = read_text(sim().file(kCandidateText));
        const Rows table = rows("SELECT * FROM interface_details_temp ORDER BY rowid");
        // The flag is cleared per statement, so an acceptance must set it again and a refusal must
        // leave it false.
        sim().config.config_changed = false;
        const bool accepted = set(c.statement);
        EXPECT_EQ(accepted, *c.message == '\0') << c.statement;
        EXPECT_EQ(sim().statement.cmd_output, c.message) << c.statement;
        if (accepted) {
            EXPECT_TRUE(sim().config.config_changed) << c.statement;
            continue;
        }
        EXPECT_EQ(read_text(sim().file(kCandidateText)), text) << c.statement;
        EXPECT_EQ(rows("SELECT * FROM interface_details_temp ORDER BY rowid"), table) << c.statement;
        EXPECT_FALSE(sim().config.config_changed) << c.statement;
    }
    // The accepted re-addressing of R1's ge-0/0/0 as /16 replaced the earlier mask of 24.
    EXPECT_EQ(rows("SELECT interface_mask FROM interface_details_temp "
                   "WHERE dev_num = 1 AND interface_name = 'ge-0/0/0'"),
              (Rows{{"16"}}));
}

TEST_F(RoutingWritersTest, AnAddressHeldOnlyInTheCommittedTableIsFree) {
    ASSERT_EQ(commit(), "commit complete");
    on("R2");
    ASSERT_TRUE(set("interfaces ge-0/0/0 unit 0 family inet address 10.0.0.3/24"));
    on("R1");
    EXPECT_TRUE(set("interfaces ge-0/0/1 unit 0 family inet address 10.0.0.2/24"));
    EXPECT_EQ(sim().statement.cmd_output, "");
}

TEST_F(RoutingWritersTest, DisableAndStaticRoutesWriteTheCandidateOnly) {
    ASSERT_TRUE(set("interfaces ge-0/0/1 disable"));
    EXPECT_TRUE(sim().config.config_changed);
    // The candidate holds a ge-0/0/1 row for each of the three devices, and only R1's is disabled.
    // The committed row still reads 1.
    EXPECT_EQ(rows("SELECT dev_num, int_status FROM interface_details_temp "
                   "WHERE interface_name = 'ge-0/0/1' ORDER BY dev_num"),
              (Rows{{"1", "0"}, {"2", "1"}, {"3", "1"}}));
    EXPECT_EQ(rows("SELECT int_status FROM interface_details_pmt "
                   "WHERE interface_name = 'ge-0/0/1' AND dev_num = 1"),
              (Rows{{"1"}}));

    // The identical route typed twice is stored as two rows. Each row gets preference 5, metric 0,
    // active 1 and R1's dev_num.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(set("routing-options static route 10.7.0.0/16 next-hop 10.0.0.2"));
    EXPECT_EQ(rows("SELECT dest_ip, dest_mask, nexthop_ip, preference, metric, route_active, "
                   "dev_num FROM static_routes_temp"),
              (Rows{{"10.7.0.0", "16", "10.0.0.2", "5", "0", "1", "1"},
                    {"10.7.0.0", "16", "10.0.0.2", "5", "0", "1", "1"}}));
}

// ---- RIP and policies ------------------------------------------------------------

TEST_F(RoutingWritersTest, PolicyListsAreSplitAtTheirBlanksAndReplacedWhole) {
    struct Case {
        const char* list;
        Rows names;
    };
    // Brackets split at blanks whether or not blanks sit inside them, and a bare name is a
    // one-item list. Each statement replaces the group's whole list.
    const std::vector<Case> cases = {
        {"p1", {{"p1"}}},
        {"[ p1 p2 ]", {{"p1"}, {"p2"}}},
        {"[p1 p2]", {{"p1"}, {"p2"}}},
        {"[p1]", {{"p1"}}},
        // Only a bracket group has blanks: a name may spell the marker.
        {"AEROSPACE", {{"AEROSPACE"}}},
        {"[AEROSPACE x]", {{"AEROSPACE"}, {"x"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(set(std::string("protocols rip group G0 export ") + c.list)) << c.list;
        EXPECT_EQ(rows("SELECT export_policy FROM gropus_temp WHERE group_name = 'G0' ORDER BY \"index\""),
                  c.names)
            << c.list;
    }
    sim().db.run("DELETE FROM gropus_temp");

    // Another device's group of the same name, with the largest index.
    sim().db.run("INSERT INTO gropus_temp VALUES (7, 'G1', 'other', 2)");
    ASSERT_TRUE(set("protocols rip group G1 export [ p1 p2 ]"));
    EXPECT_EQ(rows("SELECT \"index\", export_policy, dev_num FROM gropus_temp ORDER BY \"index\""),
              (Rows{{"7", "other", "2"}, {"8", "p1", "1"}, {"9", "p2", "1"}}));
    ASSERT_TRUE(set("protocols rip group G1 export p3"));
    EXPECT_EQ(rows("SELECT export_policy, dev_num FROM gropus_temp ORDER BY \"index\""),
              (Rows{{"other", "2"}, {"p3", "1"}}));
    EXPECT_TRUE(sim().config.config_changed);
}

TEST_F(RoutingWritersTest, ANeighbourImportListMarksTheInterfaceAsAGroupMember) {
    // An import list under a neighbour stores one row per policy name, each carrying the interface
    // name.
    ASSERT_TRUE(set("protocols rip group G1 neighbor ge-0/0/0 import [p1 p2]"));
    EXPECT_EQ(rows("SELECT neighbor_name, import_policy FROM neighbors_temp ORDER BY \"index\""),
              (Rows{{"ge-0/0/0", "p1"}, {"ge-0/0/0", "p2"}}));
    // A neighbour without an import list adds no neighbour row. It does move the interface into G2
    // and mark its protocol as 'r'.
    ASSERT_TRUE(set("protocols rip group G2 neighbor ge-0/0/0"));
    EXPECT_EQ(rows("SELECT interface_group, interface_protocol FROM interface_details_temp "
                   "WHERE dev_num = 1 AND interface_name = 'ge-0/0/0'"),
              (Rows{{"G2", "r"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM neighbors_temp"), (Rows{{"2"}}));
}

TEST_F(RoutingWritersTest, AGroupNamedLikeTheNoGroupMarkIsRefused) {
    const std::string text = read_text(sim().file(kCandidateText));
    // The group name is refused in capitals and in lowercase, alone, with a neighbour, with an
    // export list and with an import list.
    for (const char* statement : {"protocols rip group UA", "protocols rip group UA neighbor ge-0/0/0",
                                  "protocols rip group ua export p1",
                                  "protocols rip group UA neighbor ge-0/0/0 import p1"}) {
        EXPECT_FALSE(set(statement)) << statement;
        EXPECT_EQ(sim().statement.cmd_output, "UA is reserved, give the group a different name");
    }
    // A refusal writes neither the candidate text nor any RIP table, and marks no interface.
    EXPECT_EQ(read_text(sim().file(kCandidateText)), text);
    EXPECT_EQ(rows("SELECT count(*) FROM neighbors_temp"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM gropus_temp"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM interface_details_temp WHERE interface_protocol = 'r'"),
              (Rows{{"0"}}));
    // A BGP group may have the name.
    ASSERT_TRUE(set("routing-options autonomous-system 65000"));
    EXPECT_TRUE(set("protocols bgp group UA type internal"));
}

TEST_F(RoutingWritersTest, TermConditionsAndActions) {
    const std::string term = "policy-options policy-statement P1 term T1 ";
    // Typed in this order, the terms exercise duplicates of each kind and an action that follows
    // another.
    for (const char* tail : {"from protocol rip", "from protocol rip", "from prefix-list ospf",
                             "from prefix-list ospf", "from protocol ospf", "to protocol bgp",
                             "to protocol bgp", "then accept", "then reject"})
        ASSERT_TRUE(set(term + tail)) << tail << ": " << sim().statement.cmd_output;
    // A repeated protocol is stored once, a prefix list each time it is
    // named, and a prefix list never takes a protocol row's place.
    EXPECT_EQ(rows("SELECT protocol, prefix_list FROM from_matchconditions_temp ORDER BY \"index\""),
              (Rows{{"rip", ""}, {"", "ospf"}, {"", "ospf"}, {"ospf", ""}}));
    EXPECT_EQ(rows("SELECT policy_name, term_name, protocol FROM to_matchconditions_temp"),
              (Rows{{"P1", "T1", "bgp"}}));
    // Both "to protocol bgp" statements leave a single row. The later "then reject" replaces "then
    // accept", leaving one action row.
    EXPECT_EQ(rows("SELECT flowcontrol_action FROM then_actions_temp"), (Rows{{"reject"}}));
    // An action of the policy as a whole belongs to no term.
    ASSERT_TRUE(set("policy-options policy-statement P1 then accept"));
    // The count stays 1, so the policy-level action wrote nothing to the term-action table.
    EXPECT_EQ(rows("SELECT count(*) FROM then_actions_temp"), (Rows{{"1"}}));
}

// ---- BGP -------------------------------------------------------------------------------

TEST_F(RoutingWritersTest, GroupStatementsNeedALocalAsNumber) {
    const std::string text = read_text(sim().file(kCandidateText));
    // Without an AS number a group type is refused with this message, and the candidate text stays
    // unchanged.
    EXPECT_FALSE(set("protocols bgp group G1 type internal"));
    EXPECT_EQ(sim().statement.cmd_output,
              "Configure local autonomous system (AS) number of the router");
    EXPECT_EQ(read_text(sim().file(kCandidateText)), text);
    // A group alone stores nothing and says nothing.
    EXPECT_TRUE(set("protocols bgp group G1"));
    EXPECT_EQ(sim().statement.cmd_output, "");

    ASSERT_TRUE(set("routing-options router-id 10.0.0.1"));
    // A router-id alone creates the device's BGP row with as_number 0.
    EXPECT_EQ(rows("SELECT as_number, router_id, dev_num FROM BGP_details_temp"),
              (Rows{{"0", "10.0.0.1", "1"}}));
    EXPECT_FALSE(set("protocols bgp group G1 type internal"));
    ASSERT_TRUE(set("routing-options autonomous-system 0"));
    // An AS number of 0 counts as none, so the group type is still refused.
    EXPECT_FALSE(set("protocols bgp group G1 type internal"));
    ASSERT_TRUE(set("routing-options autonomous-system 65000"));
    // The AS number updates the existing row rather than adding a second one.
    EXPECT_EQ(rows("SELECT as_number, router_id FROM BGP_details_temp"),
              (Rows{{"65000", "10.0.0.1"}}));
    EXPECT_TRUE(set("protocols bgp group G1 type internal"));
    EXPECT_EQ(rows("SELECT group_name, type_name FROM BGP_negdetails_temp"),
              (Rows{{"G1", "internal"}}));
}

TEST_F(RoutingWritersTest, GroupRowsAndNeighbourRows) {
    ASSERT_TRUE(set("routing-options autonomous-system 65000"));
    // The neighbour typed again, and with its AS, stays one row of the group.
    for (const char* tail : {"neighbor 10.0.0.2", "neighbor 10.0.0.2", "type internal",
                             "type external", "neighbor 10.0.0.2 peer-as 65001", "hold-time 30"})
        ASSERT_TRUE(set(std::string("protocols bgp group G1 ") + tail)) << tail;
    EXPECT_EQ(rows("SELECT group_name, type_name, peer_as, peer_address, hold_time "
                   "FROM BGP_negdetails_temp ORDER BY rowid"),
              (Rows{{"G1", "external", "65001", "10.0.0.2", "30"}}));
    // A group-level peer-as rewrites peer_as on every row of the table, so only 65002 remains.
    ASSERT_TRUE(set("protocols bgp group G1 peer-as 65002"));
    EXPECT_EQ(rows("SELECT DISTINCT peer_as FROM BGP_negdetails_temp"), (Rows{{"65002"}}));
}

TEST_F(RoutingWritersTest, ClearBgpRemovesTheDeviceRowsFromCandidateAndCommitted) {
    ASSERT_TRUE(set("routing-options autonomous-system 65000"));
    ASSERT_TRUE(set("protocols bgp group G1 neighbor 10.0.0.2"));
    on("R2");
    ASSERT_TRUE(set("routing-options autonomous-system 65001"));
    ASSERT_EQ(commit(), "commit complete");
    on("R1");
    sim().prompt.cli_mode = CliMode::Operational;
    // Clearing runs in operational mode, without "set", and removes neighbour rows from both the
    // candidate and the committed tables.
    ASSERT_TRUE(statementpath_check(sim(), "clear bgp neighbor"));
    EXPECT_EQ(rows("SELECT count(*) FROM BGP_negdetails_temp"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM BGP_negdetails_pmt"), (Rows{{"0"}}));
    // Clearing the table removes R1's BGP row from both tables and leaves R2's.
    ASSERT_TRUE(statementpath_check(sim(), "clear bgp table"));
    EXPECT_EQ(sim().statement.cmd_output, "");
    EXPECT_EQ(rows("SELECT dev_num FROM BGP_details_temp"), (Rows{{"2"}}));
    EXPECT_EQ(rows("SELECT dev_num FROM BGP_details_pmt"), (Rows{{"2"}}));
    sim().prompt.cli_mode = CliMode::Configuration;
    // With R1's AS number gone, group statements are refused again.
    EXPECT_FALSE(set("protocols bgp group G1 type internal"));
}

// ---- OSPF ------------------------------------------------------------------------------

TEST_F(RoutingWritersTest, AnInterfaceInAnArea) {
    // The first interface in an area creates the area row with index 1, not yet connected to the
    // backbone, of type D. The interface row has index 1 and ref 1, and the interface is marked
    // 'o'.
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
    EXPECT_EQ(rows("SELECT \"index\", area_num, dev_num, con_to_backbone, area_type FROM area_temp"),
              (Rows{{"1", "1", "1", "0", "D"}}));
    EXPECT_EQ(rows("SELECT \"index\", interface_name, ref FROM ospf_interfaces_temp"),
              (Rows{{"1", "ge-0/0/1", "1"}}));
    EXPECT_EQ(rows("SELECT interface_protocol FROM interface_details_temp "
                   "WHERE dev_num = 1 AND interface_name = 'ge-0/0/1'"),
              (Rows{{"o"}}));
    // The same statement again changes nothing, not even the flag.
    sim().config.config_changed = false;
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
    // The repeated statement adds no second interface row.
    EXPECT_EQ(rows("SELECT count(*) FROM ospf_interfaces_temp"), (Rows{{"1"}}));
    // Neighbours: once per address and interface.
    for (const char* n : {"10.0.0.9", "10.0.0.9", "10.0.0.8"})
        ASSERT_TRUE(set(std::string("protocols ospf area 1 interface ge-0/0/1 neighbor ") + n));
    // The repeated neighbour address is stored once. Each row has ref 1, as the interface row
    // above does.
    EXPECT_EQ(rows("SELECT neighbor, ref FROM ospf_neighbors_temp ORDER BY \"index\""),
              (Rows{{"10.0.0.9", "1"}, {"10.0.0.8", "1"}}));
}

TEST_F(RoutingWritersTest, MovingAnInterfaceDropsItsEmptyAreaButNotAStubArea) {
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
    // Moving the only interface of area 1 into area 2 drops area 1's row and leaves the interface
    // row with ref 2.
    ASSERT_TRUE(set("protocols ospf area 2 interface ge-0/0/1"));
    EXPECT_EQ(rows("SELECT area_num FROM area_temp"), (Rows{{"2"}}));
    EXPECT_EQ(rows("SELECT interface_name, ref FROM ospf_interfaces_temp"),
              (Rows{{"ge-0/0/1", "2"}}));
    // A stub area stays while the text still declares it.
    ASSERT_TRUE(set("protocols ospf area 2 stub"));
    // Area 2 keeps its row as a stub, with type S, even though its interface moved on to area 3.
    ASSERT_TRUE(set("protocols ospf area 3 interface ge-0/0/1"));
    EXPECT_EQ(rows("SELECT area_num, area_type FROM area_temp ORDER BY area_num"),
              (Rows{{"2", "S"}, {"3", "D"}}));
}

TEST_F(RoutingWritersTest, StubAreas) {
    struct Case {
        const char* statement;
        const char* message;
        Rows areas;  // area_num, area_type after the statement
    };
    const std::vector<Case> cases = {
        {"protocols ospf area 0 stub", kBackboneNotStub, {}},
        {"protocols ospf area 0.0.0.0 stub no-summaries", kBackboneNotStub, {}},
        {"protocols ospf area 3 stub", "", {{"3", "S"}}},
        {"protocols ospf area 0.0.0.3 stub no-summaries", "", {{"3", "T"}}},
        {"protocols ospf area 3 stub", "", {{"3", "S"}}},
    };
    for (const Case& c : cases) {
        const std::string text = read_text(sim().file(kCandidateText));
        EXPECT_EQ(set(c.statement), *c.message == '\0') << c.statement;
        EXPECT_EQ(sim().statement.cmd_output, c.message) << c.statement;
        EXPECT_EQ(rows("SELECT area_num, area_type FROM area_temp"), c.areas) << c.statement;
        if (*c.message) {
            EXPECT_EQ(read_text(sim().file(kCandidateText)), text) << c.statement;
        }
    }
}

TEST_F(RoutingWritersTest, TheBackboneConnectsTheAreasOfItsDevice) {
    on("R3");
    ASSERT_TRUE(set("protocols ospf area 2 interface ge-0/0/1"));
    on("R2");
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
    on("R1");
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
    ASSERT_TRUE(set("protocols ospf area 0 interface ge-0/0/0"));
    const char* flags = "SELECT dev_num, area_num, con_to_backbone FROM area_temp "
                        "ORDER BY dev_num, area_num";
    // R1 holds area 0, so both of its areas are flagged. R2 shares area 1 with R1 and is flagged
    // too. R3's area 2 touches no device with the backbone and stays at 0.
    EXPECT_EQ(rows(flags), (Rows{{"1", "0", "1"}, {"1", "1", "1"}, {"2", "1", "1"}, {"3", "2", "0"}}));
    // Another interface of R2 in area 1 leaves R2's connection alone: only
    // losing its own backbone row takes a device's areas off the backbone.
    on("R2");
    ASSERT_TRUE(set("protocols ospf area 1 interface fe-0/2/0"));
    EXPECT_EQ(rows(flags), (Rows{{"1", "0", "1"}, {"1", "1", "1"}, {"2", "1", "1"}, {"3", "2", "0"}}));
    on("R1");
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/0"));
    // Moving ge-0/0/0 into area 1 removes R1's area 0 row and clears R1's flag. R2's flag keeps
    // the value it already had.
    EXPECT_EQ(rows(flags), (Rows{{"1", "1", "0"}, {"2", "1", "1"}, {"3", "2", "0"}}));
}

// ---- virtual links -----------------------------------------------------------------------

class VirtualLinkTest : public RoutingWritersTest {
protected:
    // The flags are zeroed after building the areas, so each test starts with no area connected
    // and sees only what the virtual links do.
    void SetUp() override {
        RoutingWritersTest::SetUp();
        // R1 has the backbone and area 1; R2 areas 1 and 2 only.
        ASSERT_TRUE(set("protocols ospf area 0 interface ge-0/0/0"));
        ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
        on("R2");
        ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/0"));
        ASSERT_TRUE(set("protocols ospf area 2 interface ge-0/0/1"));
        on("R3");
        ASSERT_TRUE(set("protocols ospf area 2 interface ge-0/0/1"));
        sim().db.run("UPDATE area_temp SET con_to_backbone = 0");
    }
    Rows flags() {
        return rows("SELECT dev_num, area_num, con_to_backbone FROM area_temp "
                    "ORDER BY dev_num, area_num");
    }
    using Half = NetworkState::HalfVirtualLink;
    std::vector<std::pair<std::string, std::string>> pending() {
        std::vector<std::pair<std::string, std::string>> out;
        // Each pending half link is listed as the device that typed it and the device it points
        // to.
        for (const Half& h : sim().network.pending_virtual_links) out.emplace_back(h.origin, h.far);
        return out;
    }
};

TEST_F(VirtualLinkTest, BothEndsJoinTheAreasOfTheEndWithoutTheBackbone) {
    on("R1");
    ASSERT_TRUE(set("protocols ospf area 0 virtual-link neighbor-id 10.0.0.2 transit-area 1"));
    // A single end is recorded as pending and changes no flag.
    EXPECT_EQ(pending(), (std::vector<std::pair<std::string, std::string>>{{"R1", "R2"}}));
    EXPECT_EQ(flags(), (Rows{{"1", "0", "0"}, {"1", "1", "0"}, {"2", "1", "0"}, {"2", "2", "0"},
                             {"3", "2", "0"}}));
    on("R2");
    ASSERT_TRUE(set("protocols ospf area 1 virtual-link neighbor-id 10.0.0.1 transit-area 1"));
    EXPECT_TRUE(pending().empty());
    // R2's matching statement completes the link: the half is consumed and R1's area 1 and all of
    // R2's areas are flagged. R3's area 2 is also flagged, because it shares that area with R2.
    // R1's area 0 row stays at 0.
    EXPECT_EQ(flags(), (Rows{{"1", "0", "0"}, {"1", "1", "1"}, {"2", "1", "1"}, {"2", "2", "1"},
                             {"3", "2", "1"}}));
}

TEST_F(VirtualLinkTest, WhenBothEndsHoldAreaZeroTheOneWithABackboneInterfaceIsTheBackbone) {
    // R2's own statement in area 0 gives it an area-0 row with no interface.
    on("R2");
    ASSERT_TRUE(set("protocols ospf area 0 virtual-link neighbor-id 10.0.0.1 transit-area 1"));
    on("R1");
    ASSERT_TRUE(set("protocols ospf area 0 virtual-link neighbor-id 10.0.0.2 transit-area 1"));
    EXPECT_TRUE(pending().empty());
    // Both devices end up flagged in every area, including both area 0 rows.
    EXPECT_EQ(flags(), (Rows{{"1", "0", "1"}, {"1", "1", "1"}, {"2", "0", "1"}, {"2", "1", "1"},
                             {"2", "2", "1"}, {"3", "2", "1"}}));
}

TEST_F(VirtualLinkTest, HalfLinksWaitForTheirOwnOtherEnd) {
    on("R1");
    // Each repetition records its own half. The one answer from R2 below pairs with just one of
    // them, leaving the other pending.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(set("protocols ospf area 0 virtual-link neighbor-id 10.0.0.2 transit-area 1"));
    // A transit area the device lacks records nothing.
    ASSERT_TRUE(set("protocols ospf area 0 virtual-link neighbor-id 10.0.0.2 transit-area 2"));
    on("R2");
    ASSERT_TRUE(set("protocols ospf area 1 virtual-link neighbor-id 10.0.0.1 transit-area 1"));
    EXPECT_EQ(pending(), (std::vector<std::pair<std::string, std::string>>{{"R1", "R2"}}));
}

TEST_F(VirtualLinkTest, AStubTransitAreaIsRefusedAtEveryDevice) {
    on("R3");
    ASSERT_TRUE(set("protocols ospf area 2 stub no-summaries"));
    on("R2");
    const Rows before = flags();
    // Area 2 is a stub through R3's statement, and R2's link across it is refused with this
    // message. The flags stay as they were, and no half is recorded.
    EXPECT_FALSE(set("protocols ospf area 1 virtual-link neighbor-id 10.0.0.1 transit-area 2"));
    EXPECT_EQ(sim().statement.cmd_output, "Stub areas cannot act as transit areas");
    EXPECT_EQ(flags(), before);
    EXPECT_TRUE(pending().empty());
}

// ---- commit and rollback ---------------------------------------------------------------

TEST_F(RoutingWritersTest, RollbackBringsBackTheRoutingTablesOfTheCommitBefore) {
    // The first commit captures the interface rows. The second commit, after the OSPF and
    // static-route changes, is the one that rollback undoes.
    ASSERT_EQ(commit(), "commit complete");
    const Rows interfaces = rows("SELECT * FROM interface_details_temp ORDER BY rowid");
    ASSERT_TRUE(set("protocols ospf area 1 interface ge-0/0/1"));
    ASSERT_TRUE(set("routing-options static route 10.7.0.0/16 next-hop 10.0.0.2"));
    ASSERT_EQ(commit(), "commit complete");
    EXPECT_EQ(rows("SELECT count(*) FROM area_pmt"), (Rows{{"1"}}));
    // Rollback restores the interface rows from the first commit and leaves no area or
    // static-route rows in the candidate.
    roolback_check(sim(), "rollback");
    ASSERT_EQ(sim().statement.cmd_output, "rollback complete");
    EXPECT_EQ(rows("SELECT * FROM interface_details_temp ORDER BY rowid"), interfaces);
    EXPECT_EQ(rows("SELECT count(*) FROM area_temp"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM static_routes_temp"), (Rows{{"0"}}));
}

}  // namespace
}  // namespace trallis
