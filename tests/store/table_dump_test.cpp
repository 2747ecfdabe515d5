/*
 * Tests how the store writes its tables to a dump file with save_tables and reads one back through
 * test::load_saved_dump, and finds the companion dump path with tbl_path_for. Each fixture test
 * starts from the default lab, and most first seed every dumped table with fill_network. A load is
 * checked through table_rows snapshots of the dumped tables, the _temp candidate tables and
 * Device, and through the network fields for description, picture path, table path and
 * diagram_by_hosts. A refused load must leave all of these exactly as they were before it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_file.h"
#include "store/table_dump.h"
#include "store/table_families.h"
#include "support/saved_dump.h"
#include "support/test_program.h"
#include "store_fixture.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// The tables a dump carries, listed as the table names stand. The round-trip test empties each of
// them and compares its rows after the load with a snapshot taken before the save.
const std::vector<std::string> kDumped = {
    "dev_names",        "devmodel_info",         "static_routes_pmt",
    "interface_details_pmt", "from_matchconditions_pmt", "to_matchconditions_pmt",
    "then_actions_pmt", "gropus_pmt",            "neighbors_pmt",
    "area_pmt",         "ospf_interfaces_pmt",   "ospf_neighbors_pmt",
    "poe_details_pmt",  "BGP_details_pmt",       "BGP_negdetails_pmt",
    "vstp_interfacedet_pmt", "hostnames",        "switch_macaddr"};

// Everything a load may change, to compare before and after.
std::vector<std::string> every_loaded_table() {
    // A load also rewrites the thirteen _temp candidate tables and the Device table. The failure
    // test therefore snapshots these along with the dumped tables, so that a refused load is shown
    // to leave them unchanged too.
    std::vector<std::string> t = kDumped;
    for (auto f : {"static_routes", "interface_details", "from_matchconditions",
                   "to_matchconditions", "then_actions", "gropus", "neighbors", "area",
                   "ospf_interfaces", "ospf_neighbors", "poe_details", "BGP_details",
                   "BGP_negdetails"})
        t.push_back(member(f, "_temp"));
    t.push_back("Device");
    return t;
}

// A network with a value of every kind in every dumped table: booleans both
// ways, a fraction, an empty text, a negative number.
void fill_network(Database& db) {
    // Each table is emptied before its inserts, so the rows left by open_default_lab do not mix
    // with these. The values cover the awkward cases: 'UA' placeholders, a negative metric (-3), a
    // fraction (15.5), an empty prefix text and a negative y position (-5). They also include a
    // MAC address that the loader must keep whole.
    db.exec_script(R"SQL(
        DELETE FROM dev_names; DELETE FROM devmodel_info; DELETE FROM hostnames;
        DELETE FROM switch_macaddr;
        INSERT INTO dev_names VALUES (1, 'R1'), (2, 'SW1'), (3, 'PC1');
        INSERT INTO devmodel_info VALUES (1, 'R1', 'M10i'), (2, 'SW1', 'EX3200-24T'),
                                         (3, 'PC1', 'PC');
        DELETE FROM interface_details_pmt;
        INSERT INTO interface_details_pmt VALUES
            ('ge-0/0/0', '10.0.0.1', 1, '24', 'SW1', 'ge-0/0/1', '10.0.0.2', '24', 'g1', 'o', 1),
            ('ge-0/0/1', 'UA', 0, 'UA', 'UA', 'UA', 'UA', 'UA', 'UA', 'r', 2);
        DELETE FROM static_routes_pmt;
        INSERT INTO static_routes_pmt VALUES ('0.0.0.0', '0', '10.0.0.2', 5, 0, 0, 1),
                                             ('20.0.0.0', '8', '10.0.0.2', 7, -3, 1, 1);
        DELETE FROM from_matchconditions_pmt;
        INSERT INTO from_matchconditions_pmt VALUES (4, 'p1', 't1', 'rip', '', 1);
        DELETE FROM to_matchconditions_pmt;
        INSERT INTO to_matchconditions_pmt VALUES (5, 'p1', 't1', 'ospf', 1);
        DELETE FROM then_actions_pmt;
        INSERT INTO then_actions_pmt VALUES (6, 'p1', 't1', 'accept', 1);
        DELETE FROM gropus_pmt; INSERT INTO gropus_pmt VALUES (7, 'g1', 'p1', 1);
        DELETE FROM neighbors_pmt; INSERT INTO neighbors_pmt VALUES (8, 'ge-0/0/0', 'p1', 1);
        DELETE FROM area_pmt; INSERT INTO area_pmt VALUES (9, 0, 1, 1, 'D'), (10, 5, 1, 0, 'S');
        DELETE FROM ospf_interfaces_pmt; INSERT INTO ospf_interfaces_pmt VALUES (11, 'ge-0/0/0', 9);
        DELETE FROM ospf_neighbors_pmt; INSERT INTO ospf_neighbors_pmt VALUES (12, '10.0.0.2', 11);
        DELETE FROM poe_details_pmt;
        INSERT INTO poe_details_pmt VALUES ('ge-0/0/1', 1, 15.5, 'high', 2),
                                           ('ge-0/0/2', 0, 0, 'UA', 2);
        DELETE FROM BGP_details_pmt; INSERT INTO BGP_details_pmt VALUES (65001, '1.1.1.1', 1);
        DELETE FROM BGP_negdetails_pmt;
        INSERT INTO BGP_negdetails_pmt VALUES ('ext', 'external', 65002, '10.0.0.2', 0, 1, 90);
        DELETE FROM vstp_interfacedet_pmt;
        INSERT INTO vstp_interfacedet_pmt VALUES
            (2, 'SW1', 10, 'sales', 'ge-0/0/1', 'UA', 'UA', 1, 0, 'UA', 'UA', 'UA', 0);
        INSERT INTO hostnames VALUES (4, 'R1', 10, 20, 3), (9, 'SW1', 110, -5, 7);
        INSERT INTO switch_macaddr VALUES ('00A0.c914.a1b2', 'SW1');
    )SQL");
}

// The text of a dump with the sections that every dump holds put in front,
// without rows, where the text has none of its own.
std::string with_required_sections(const std::string& text) {
    // Prepends an empty section for each of the three that the text lacks, so a bad case fails for
    // its own fault rather than for a missing device section. For example, "<gropus_temp>\r\n"
    // gains all three headers, while the "too many values" text, which already holds <dev_names>,
    // gains only the other two.
    std::string head;
    for (const char* t : {"<dev_names>", "<devmodel_info>", "<interface_details_pmt>"})
        if (text.find(t) == std::string::npos) head += std::string(t) + "\r\n";
    return head + text;
}

// The sim and db references are bound from p. This relies on members being initialised in
// declaration order, so p must stay declared first.
struct TableDumpTest : ::testing::Test {
    test::TestProgram p;
    Simulation& sim = p.sim();
    Database& db = p.db();
    // Every test starts from the default lab's tables, in configuration mode, with all change
    // flags cleared.
    void SetUp() override { test::open_default_lab(sim); }
    fs::path file(const std::string& name) { return p.folder() / name; }
};

TEST_F(TableDumpTest, DumpReadsBackIdentically) {
    fill_network(db);
    sim.network.diagram_by_hosts = true;
    sim.network.net_description = "Two routers\r\nand a switch\r\n\r\nlast line";
    sim.network.net_picture_path = "/some/where/net.jpg";
    sim.network.net_table_path = "/some/where/hotspots.tbl";
    const auto saved = test::snapshot(db, kDumped);
    // Saving while the diagram is drawn by host positions puts those positions in the dump, and
    // the save clears the hot-spot table path.
    ASSERT_TRUE(save_tables(sim, file("net.tbl")));
    EXPECT_EQ(sim.network.net_table_path, "");  // drawn by host positions: no hot-spot file

    // Change every table, then load the dump over it.
    for (const auto& t : kDumped) empty_table(db, t);
    // A row tagged "stale" is placed where the dump has a row of its own. After the load it must
    // be gone, which shows that a load replaces a table's rows rather than merging them.
    test::insert_tagged_row(db, "gropus_pmt", "stale", 99);
    sim.network.net_description.clear();
    sim.network.net_picture_path.clear();
    sim.network.diagram_by_hosts = false;
    // The load must restore the description, including its empty inner line, and the picture path.
    // It points net_table_path at the dump just read and sets diagram_by_hosts again because
    // hostnames has rows.
    const ActionResult loaded = test::load_saved_dump(sim, file("net.tbl"));
    ASSERT_FALSE(loaded.refused()) << loaded.reason;

    for (const auto& t : kDumped) EXPECT_EQ(test::table_rows(db, t), saved.at(t)) << t;
    EXPECT_EQ(sim.network.net_description, "Two routers\r\nand a switch\r\n\r\nlast line");
    EXPECT_EQ(sim.network.net_picture_path, "/some/where/net.jpg");
    EXPECT_EQ(sim.network.net_table_path, "/some/where/net.tbl");
    EXPECT_TRUE(sim.network.diagram_by_hosts);
}

TEST_F(TableDumpTest, WrittenFormat) {
    fill_network(db);
    sim.network.diagram_by_hosts = false;
    sim.network.net_description = "d";
    sim.network.net_picture_path = "p.jpg";
    ASSERT_TRUE(save_tables(sim, file("f.tbl")));
    const std::string text = read_text(file("f.tbl"));
    // CR LF lines, booleans as words, a fraction as written, empty values bare.
    EXPECT_NE(text.find("<interface_details_pmt>\r\ninterface_name : ge-0/0/0\r\n"
                        "interface_ip : 10.0.0.1\r\nint_status : True\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("int_status : False\r\n"), std::string::npos);
    EXPECT_NE(text.find("max_power : 15.5\r\n"), std::string::npos);
    EXPECT_NE(text.find("prefix_list : \r\n"), std::string::npos);
    EXPECT_NE(text.find("route_active : False\r\n"), std::string::npos);
    // Each row lists one "column : value" line per column in table order, and the row is closed by
    // [EOR].
    EXPECT_NE(text.find("dev_num : 1\r\n[EOR]\r\n"), std::string::npos);
    // Host positions only while the diagram is drawn by them.
    EXPECT_NE(text.find("<BGP_negdetails_pmt>\r\n"), std::string::npos);
    // The hostnames section is written empty when the diagram is not drawn by hosts. It is
    // followed by the description and the picture path, each on its own line.
    EXPECT_NE(text.find("<hostnames>\r\n<description>\r\nd\r\n<netpath>\r\np.jpg\r\n"),
              std::string::npos);
    // The switch families follow BGP, then the switches' MAC addresses, a
    // switch network being kept whole.
    EXPECT_NE(text.find("<vlan_details_pmt>\r\n<vlan_interfacedet_pmt>\r\n<stp_details_pmt>\r\n"
                        "<stp_interfacedet_pmt>\r\n<vstp_details_pmt>\r\n<vstp_interfacedet_pmt>\r\n"
                        "dev_num : 2\r\ndev_name : SW1\r\nvlan_id : 10\r\nvlan_name : sales\r\n"
                        "int_name : ge-0/0/1\r\nblock : UA\r\nlog : UA\r\nint_status : True\r\n"
                        "cost : 0\r\nedge : UA\r\nmode : UA\r\nnorootport : UA\r\n"
                        "port_priority : 0\r\n[EOR]\r\n"
                        "<switch_macaddr>\r\nmac_addr : 00A0.c914.a1b2\r\ndev_name : SW1\r\n[EOR]\r\n"
                        "<hostnames>"),
              std::string::npos);
    // Work tables such as tempstp never appear in a dump.
    EXPECT_EQ(text.find("<tempstp"), std::string::npos);

    // Loading it empties hostnames and draws the diagram from the hot-spot file.
    ASSERT_FALSE(test::load_saved_dump(sim, file("f.tbl")).refused());
    // The empty hostnames section empties that table on load, so the diagram stays drawn from the
    // hot-spot file.
    EXPECT_TRUE(test::table_rows(db, "hostnames").empty());
    EXPECT_FALSE(sim.network.diagram_by_hosts);
}

TEST_F(TableDumpTest, LoadSetsCandidatesDeviceTableAndEmptiesTablesWithoutSection) {
    fill_network(db);
    // The BGP candidate is emptied before the load. Its checks below then show what the load
    // itself leaves there.
    db.run("DELETE FROM BGP_details_temp");
    ASSERT_TRUE(write_text(
        file("export.tbl"),
        "<dev_names>\r\ndev_num : 1\r\ndev_name : A\r\n[EOR]\r\n"
        "dev_num : 2\r\ndev_name : B\r\n[EOR]\r\ndev_num : 3\r\ndev_name : C\r\n[EOR]\r\n"
        "<devmodel_info>\r\n"
        "devmodel_id : 1\r\ndev_name : A\r\ndevmodel_name : J2350\r\n[EOR]\r\n"
        "devmodel_id : 2\r\ndev_name : B\r\ndevmodel_name : EX3200-24T\r\n[EOR]\r\n"
        "devmodel_id : 3\r\ndev_name : C\r\ndevmodel_name : PC\r\n[EOR]\r\n"
        "<area_pmt>\r\n<interface_details_pmt>\r\n"
        "<switch_macaddr>\r\nmac_addr : 00:1f:12:00:00:01\r\ndev_name : B\r\n[EOR]\r\n"
        "<description>\r\n \r\n"));
    ASSERT_FALSE(test::load_saved_dump(sim, file("export.tbl")).refused());
    // Device is rebuilt from devmodel_info as index|model|name, one row per device, in dump order.
    EXPECT_EQ(test::table_rows(db, "Device"),
              (std::vector<std::string>{"1|J2350|A", "2|EX3200-24T|B", "3|PC|C"}));
    // A section without rows empties its table, and the candidate with it.
    EXPECT_TRUE(test::table_rows(db, "area_pmt").empty());
    EXPECT_TRUE(test::table_rows(db, "area_temp").empty());
    // A value holding colons is kept whole.
    EXPECT_EQ(test::table_rows(db, "switch_macaddr"),
              (std::vector<std::string>{"00:1f:12:00:00:01|B"}));
    // No BGP section: no row of the network before stays, committed or candidate.
    EXPECT_TRUE(test::table_rows(db, "BGP_details_pmt").empty());
    EXPECT_TRUE(test::table_rows(db, "BGP_details_temp").empty());
    EXPECT_TRUE(test::table_rows(db, "static_routes_pmt").empty());
    // For every family whose _temp and _pmt are compared here, the load sets the candidate rows to
    // equal the committed ones.
    for (auto f : {"static_routes", "interface_details", "gropus", "poe_details", "ospf_neighbors"})
        EXPECT_EQ(test::table_rows(db, member(f, "_temp")), test::table_rows(db, member(f, "_pmt")))
            << f;
    // A description made of a single space is kept as it stands, not trimmed to empty.
    EXPECT_EQ(sim.network.net_description, " ");
    EXPECT_FALSE(sim.network.diagram_by_hosts);  // hostnames had no section: no rows
}

TEST_F(TableDumpTest, ReadingStopsAtTheHotSpotLines) {
    ASSERT_TRUE(write_text(
        file("lab.tbl"),
        "<devmodel_info>\r\n<interface_details_pmt>\r\n<dev_names>\r\ndev_num : 1\r\ndev_name : R9\r\n[EOR]\r\n"
        "<description>\r\nLab one\r\nsecond line\r\n<dev_coordinates>\r\n"
        "R9,10,10,50,50\r\n<netpath>\r\nnot/this.jpg\r\n"));
    sim.network.net_picture_path = "kept.jpg";
    ASSERT_FALSE(test::load_saved_dump(sim, file("lab.tbl")).refused());
    // The description collects lines up to <dev_coordinates> and joins them with CR LF, without a
    // final one. Reading stops at that point, so the later <netpath> does not replace kept.jpg.
    EXPECT_EQ(sim.network.net_description, "Lab one\r\nsecond line");
    EXPECT_EQ(sim.network.net_picture_path, "kept.jpg");
    EXPECT_EQ(test::table_rows(db, "dev_names"), (std::vector<std::string>{"1|R9"}));
}

// A device the dump gives no model row is a router of the opening network's
// model, whatever model the network before had.
TEST_F(TableDumpTest, ADeviceWithoutAModelRowTakesTheOpeningNetworksRouterModel) {
    // Row 1 of Device_def is given the model J2350, and the dump below names a device but gives it
    // no model row.
    db.run("UPDATE Device_def SET Dev_Cat = 'J2350' WHERE Dev_Index = 1");
    ASSERT_TRUE(write_text(file("lab.tbl"),
                           "<devmodel_info>\r\n<interface_details_pmt>\r\n"
                           "<dev_names>\r\ndev_num : 1\r\ndev_name : R9\r\n[EOR]\r\n"));
    ASSERT_FALSE(test::load_saved_dump(sim, file("lab.tbl")).refused());
    // The missing model row is created as id 1 for R9 with Device_def's J2350, and Device follows
    // it.
    EXPECT_EQ(test::table_rows(db, "devmodel_info"), (std::vector<std::string>{"1|R9|J2350"}));
    EXPECT_EQ(test::table_rows(db, "Device"), (std::vector<std::string>{"1|J2350|R9"}));
}

TEST_F(TableDumpTest, UnknownSectionOrMalformedLineFailsAndChangesNothing) {
    const std::string good_row = "<gropus_pmt>\r\nindex : 1\r\ngroup_name : g\r\n"
                                 "export_policy : p\r\ndev_num : 1\r\n[EOR]\r\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Every case must be refused for its named fault. The NUL case passes its length, 48,
    // explicitly so that the literal keeps its embedded zero byte instead of ending there. The
    // size case puts kLargestNetworkFile bytes into one column name.
    const Case cases[] = {
        {"unknown table", good_row + "<userlogin_info>\r\n<description>\r\nx\r\n"},
        {"candidate table", "<gropus_temp>\r\n"},
        {"work table", "<tempstp>\r\n"},
        {"value line without colon", "<gropus_pmt>\r\nindex 1\r\n"},
        {"too few values", "<gropus_pmt>\r\nindex : 1\r\ngroup_name : g\r\n[EOR]\r\n"},
        {"too many values", good_row + "<dev_names>\r\ndev_num : 1\r\ndev_name : A\r\nx : y\r\n"},
        {"text in a number column", "<dev_names>\r\ndev_num : one\r\ndev_name : A\r\n[EOR]\r\n"},
        {"row without end", good_row + "<dev_names>\r\ndev_num : 1\r\n<description>\r\n"},
        {"row cut off by the file's end", "<dev_names>\r\ndev_num : 1\r\n"},
        {"line before any section", "dev_num : 1\r\n<dev_names>\r\n"},
        {"not a yes/no value",
         "<poe_details_pmt>\r\nint_name : ge-0/0/1\r\nint_status : maybe\r\n"
         "max_power : 1\r\npriority : low\r\ndev_num : 1\r\n[EOR]\r\n"},
        {"model we do not know",
         "<devmodel_info>\r\ndevmodel_id : 1\r\ndev_name : R1\r\ndevmodel_name : Z9\r\n[EOR]\r\n"},
        {"two rows with one host id",
         "<hostnames>\r\nhost_id : 1\r\nhostname : a\r\nxpos : 1\r\nypos : 1\r\ndevtempid : 1\r\n"
         "[EOR]\r\nhost_id : 1\r\nhostname : b\r\nxpos : 1\r\nypos : 1\r\ndevtempid : 1\r\n[EOR]\r\n"},
        {"no device section", "<description>\r\nx\r\n"},
        {"a section twice", "<gropus_pmt>\r\n<gropus_pmt>\r\n"},
        {"one device name twice",
         "<dev_names>\r\ndev_num : 1\r\ndev_name : A\r\n[EOR]\r\ndev_num : 2\r\ndev_name : a\r\n"
         "[EOR]\r\n"},
        {"an empty device name", "<dev_names>\r\ndev_num : 1\r\ndev_name : \r\n[EOR]\r\n"},
        {"an empty model's device name",
         "<devmodel_info>\r\ndevmodel_id : 1\r\ndev_name : \r\ndevmodel_name : PC\r\n[EOR]\r\n"},
        {"a NUL byte",
         std::string("<dev_names>\r\ndev_num : 1\r\ndev_name : A\0\r\n[EOR]\r\n", 48)},
        {"a line after the last section", "<description>\r\nx\r\n<netpath>\r\nn.jpg\r\njunk\r\n"},
        // More than any network of six devices makes, in a column's name.
        {"a file too large", "<dev_names>\r\ndev_num : 1\r\n" +
                                 std::string(kLargestNetworkFile, 'n') + " : A\r\n[EOR]\r\n"},
    };
    fill_network(db);
    sim.network.diagram_by_hosts = true;
    sim.network.net_description = "before";
    sim.network.net_picture_path = "before.jpg";
    sim.network.net_table_path = "before.tbl";
    // The snapshot covers dumped, candidate and Device tables. Each refused load is compared
    // against all of it, and against the four network fields set just above.
    const auto before = test::snapshot(db, every_loaded_table());
    for (const Case& c : cases) {
        // Only this case is left unpadded, so that its refusal comes from having no device section
        // at all.
        const std::string text = std::string(c.what) == "no device section"
                                     ? c.text
                                     : with_required_sections(c.text);
        ASSERT_TRUE(write_text(file("bad.tbl"), text));
        const ActionResult loaded = test::load_saved_dump(sim, file("bad.tbl"));
        EXPECT_TRUE(loaded.refused()) << c.what;
        const std::string error = loaded.reason;
        EXPECT_FALSE(error.empty()) << c.what;
        // The oversized file must also explain itself in its reason, not just be refused.
        if (std::string(c.what) == "a file too large") {
            EXPECT_NE(error.find("larger than any network of six devices"), std::string::npos)
                << error.substr(0, 200);
        }
        for (const auto& [table, rows] : before)
            EXPECT_EQ(test::table_rows(db, table), rows) << c.what << ": " << table;
        EXPECT_EQ(sim.network.net_description, "before") << c.what;
        EXPECT_EQ(sim.network.net_picture_path, "before.jpg") << c.what;
        EXPECT_EQ(sim.network.net_table_path, "before.tbl") << c.what;
        EXPECT_TRUE(sim.network.diagram_by_hosts) << c.what;
    }
    // A dump file that does not exist is refused as well.
    EXPECT_TRUE(test::load_saved_dump(sim, file("missing.tbl")).refused());
}

// The last extension of the file name is replaced by .tbl. A name without one has .tbl appended,
// and a dot in a directory name such as "a.b" is not taken for an extension.
TEST(TableDumpPaths, CompanionDumpPath) {
    EXPECT_EQ(tbl_path_for("/a/lab.part.jcf"), fs::path("/a/lab.part.tbl"));
    EXPECT_EQ(tbl_path_for("/a/net.jpg"), fs::path("/a/net.tbl"));
    EXPECT_EQ(tbl_path_for("/a.b/name"), fs::path("/a.b/name.tbl"));
}

}  // namespace
}  // namespace trallis
