/*
 * Tests the delete, rename and annotate configuration verbs against the simulated lab's candidate
 * configuration text. The fixture opens the default lab and keeps the default text as a reference.
 * It lets a test overwrite the candidate in both jconfig_tmp.jcf and jconfig_tmp1.jcf before
 * calling a verb. Tests then compare the candidate lines, sim.statement.cmd_output, config_changed
 * and database rows with expectations, usually built by editing a copy of the default text at
 * positions found with find. The delete tables reopen the default lab at each case, while the
 * rename table runs its cases in order on one candidate, each starting from the value the one
 * before left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "cli/rename_annotate.h"
#include "cli/statement_parser.h"
#include "platform/text_file.h"
#include "store/delete_comment.h"
#include "store_fixture.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own TestProgram, and SetUp snapshots the default text into defaults, which
// serves both as the starting candidate and as the baseline that expected results are built from.
struct TextVerbs : ::testing::Test {
    test::TestProgram p;
    // A reference into p, so p must be declared first: members are initialised in declaration
    // order, and swapping them would bind sim to an unconstructed program.
    Simulation& sim = p.sim();
    Lines defaults;
    void SetUp() override {
        test::open_default_lab(sim);
        defaults = read_lines(sim.file("jconfig_def.jcf"));
    }
    // Reads the candidate from disk at each call, so it always shows what the last verb wrote
    // rather than a cached copy.
    Lines candidate() { return read_lines(sim.file("jconfig_tmp.jcf")); }
    void set_candidate(const Lines& lines) {
        // Both candidate files get the same lines because several tests also check
        // jconfig_tmp1.jcf after a verb, and that check needs both files to start equal.
        ASSERT_TRUE(write_lines(sim.file("jconfig_tmp.jcf"), lines));
        ASSERT_TRUE(write_lines(sim.file("jconfig_tmp1.jcf"), lines));
    }
    // Runs a statement as if typed at the top-level configuration prompt, whatever banner the test
    // had set; callers ASSERT on the result so later cases rely on a value that is really in the
    // text.
    bool set(const std::string& line) {
        sim.prompt.cli_mode = CliMode::Configuration;
        sim.prompt.edit_banner = "[edit]";
        return statementpath_check(sim, line);
    }
    // Position of the n-th (0-based) line equal to `text` after line `from`.
    static std::size_t find(const Lines& lines, const std::string& text, std::size_t from = 0) {
        // The search starts at index from inclusive and returns the first match, not the n-th.
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i] == text) return i;
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
};

// ---- delete ---------------------------------------------------------------

TEST_F(TextVerbs, DeleteAsksOnlyWhenAlone) {
    // A bare delete, at the top level and inside an interface level, only asks its question and
    // sets delete_confirm_pending; the changed hostname makes any premature reset visible in the
    // candidate.
    Lines edited = defaults;
    edited[find(edited, "          hostname = R1")] = "          hostname = Edge";
    set_candidate(edited);
    for (const char* banner : {"[edit]", "[edit interfaces ge-0/0/0]"}) {
        sim.prompt.edit_banner = banner;
        delete_check(sim, "delete");
        EXPECT_EQ(sim.statement.cmd_output, "Delete everything under this level? [yes/no] (no) ");
        // The question alone deletes nothing: the answer decides, and the
        // question waits for it.
        EXPECT_EQ(candidate(), edited);
        EXPECT_TRUE(sim.statement.delete_confirm_pending);
        // While the question is pending, a line that is not an answer gets "Command not found" and
        // drops the pending state, so a later yes cannot act on a stale question.
        delete_check(sim, "delete interfaces");
        EXPECT_EQ(sim.statement.cmd_output, "Command not found");
        EXPECT_FALSE(sim.statement.delete_confirm_pending);
    }
}

// Each case edits the default text of R1 (or R2), deletes at a level and
// states which lines must differ from the default text afterwards.
TEST_F(TextVerbs, DeleteResetsTheLevelToTheDefaultValues) {
    // Indices are found after r1_ge0 so they land inside R1's ge-0/0/0 block rather than on the
    // first such line anywhere; r1_opts is used only as an insertion point.
    const std::size_t r1_ge0 = find(defaults, "          Begin ge-0/0/0");
    const std::size_t r1_desc = find(defaults, "               description = unassigned", r1_ge0);
    const std::size_t r1_addr = find(defaults, "                         address = unassigned", r1_ge0);
    const std::size_t r1_ge1 = find(defaults, "          Begin ge-0/0/1");
    const std::size_t r1_ge1_desc = find(defaults, "               description = unassigned", r1_ge1);
    const std::size_t r1_host = find(defaults, "          hostname = R1");
    const std::size_t r1_opts = find(defaults, "               Begin GigabitEthernet-options", r1_ge0);
    const std::size_t r2 = find(defaults, "Begin R2");
    const std::size_t r2_host = find(defaults, "          hostname = R2");
    const std::size_t r3_host = find(defaults, "          hostname = R3");

    // edit is applied to a copy of defaults before the delete, expected to another copy, and both
    // must then equal the candidate and jconfig_tmp1.jcf.
    struct Case {
        const char* what;
        const char* device;
        const char* banner;
        std::function<void(Lines&)> edit;     // changes made before the delete
        std::function<void(Lines&)> expected; // the default text, changed as expected after it
        bool changed;                         // config_changed afterwards
        const char* note = "";                // what the delete says
    };
    // The note expected whenever exactly one statement in the deleted level has no counterpart in
    // the default text.
    const char* kept_one =
        "warning: 1 statement under this level has no default value and was kept";
    const std::string addr = "                         address = 10.0.0.1/24";
    const Case cases[] = {
        {"values of the level and its children go back", "R1", "[edit interfaces ge-0/0/0]",
         [&](Lines& l) {
             // The two ge-0/0/0 values go back to their defaults, while the ge-0/0/1 description
             // lies outside the level and survives, so the expected text carries only that edit.
             l[r1_desc] = "               description = uplink";
             l[r1_addr] = addr;
             l[r1_ge1_desc] = "               description = spare";
         },
         [&](Lines& l) { l[r1_ge1_desc] = "               description = spare"; }, false},
        {"an inserted line shifts nothing", "R1", "[edit interfaces ge-0/0/0]",
         [&](Lines& l) {
             l[r1_addr] = addr;
             // The inserted mtu line shifts every later line by one, yet the address after it
             // still goes back to its default; the mtu line has no default, so it stays and the
             // kept_one note appears.
             l.insert(l.begin() + static_cast<long>(r1_opts), "               mtu = 1500");
         },
         [&](Lines& l) {
             l.insert(l.begin() + static_cast<long>(r1_opts), "               mtu = 1500");
         },
         false, kept_one},
        {"comment lines inside the level go", "R1", "[edit interfaces ge-0/0/0]",
         [&](Lines& l) {
             l[r1_desc] = "               description = uplink";
             // A quoted comment line above the changed description: after the delete both are gone
             // and the expected text is the default text unchanged.
             l.insert(l.begin() + static_cast<long>(r1_desc), "               \"main link\"");
         },
         [&](Lines&) {}, false},
        {"the whole device at the top level", "R2", "[edit]",
         [&](Lines& l) {
             // Deleting R2 at the top level resets its hostname and drops the comment line
             // inserted after Begin R2, while R1's and R3's edits stay; this is the only case
             // expecting config_changed to become true.
             l[r2_host] = "          hostname = Core";
             l[r1_host] = "          hostname = Edge";
             l[r3_host] = "          hostname = Far";
             l.insert(l.begin() + static_cast<long>(r2 + 1), "     \"note\"");
         },
         [&](Lines& l) {
             l[r1_host] = "          hostname = Edge";
             l[r3_host] = "          hostname = Far";
         },
         true},
        {"a name in other letters is another variable, kept like one", "R1",
         "[edit interfaces ge-0/0/0]",
         [&](Lines& l) { l[r1_desc] = "               DESCRIPTION = uplink"; },
         [&](Lines& l) { l[r1_desc] = "               DESCRIPTION = uplink"; }, false, kept_one},
        {"a level the device lacks changes nothing", "R1", "[edit interfaces ge-9/9/9]",
         [&](Lines& l) { l[r1_desc] = "               description = uplink"; },
         [&](Lines& l) { l[r1_desc] = "               description = uplink"; }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly opened lab so the previous case's candidate and flags do
        // not carry over.
        test::open_default_lab(sim);
        sim.device.cur_devname = c.device;
        Lines text = defaults;
        c.edit(text);
        set_candidate(text);
        // The statement file gets some content first, so the empty-file check below proves that
        // delete_config cleared it.
        ASSERT_TRUE(write_text(sim.file("config_stmt.txt"), "interfaces {\r\n}\r\n"));
        sim.config.config_changed = false;

        std::string path = c.banner;
        // "[edit]" maps to host, and any other banner drops the six characters of "[edit " and the
        // closing bracket: "[edit interfaces ge-0/0/0]" has 26 characters, so substr(6, 19) gives
        // "interfaces ge-0/0/0".
        path = path == "[edit]" ? "host" : path.substr(6, path.size() - 7);
        delete_config(sim, path, c.banner);

        Lines expected = defaults;
        c.expected(expected);
        EXPECT_EQ(candidate(), expected) << c.what;
        EXPECT_EQ(read_lines(sim.file("jconfig_tmp1.jcf")), expected) << c.what;
        EXPECT_EQ(sim.config.config_changed, c.changed) << c.what;
        EXPECT_EQ(read_text(sim.file("config_stmt.txt")), "") << c.what;
        EXPECT_EQ(sim.statement.cmd_output, c.note) << c.what;
        // Cleared so the next case's note comparison starts from an empty output.
        sim.statement.cmd_output.clear();
    }
}

// A device block appended after all of the default text's devices: its top-level delete changes no
// line, since no default block pairs with X9, yet it still sets config_changed.
TEST_F(TextVerbs, DeleteOnATextOfAnotherLayoutNeverBreaksItsBlocks) {
    // A loaded network: a device the default text does not know, and a
    // candidate longer than the default text.
    Lines text = defaults;
    const Lines extra = {"Begin X9",       "     Begin system", "          hostname = X9",
                         "          note = kept", "     End",  "     Begin interfaces",
                         "          Begin ge-0/0/0", "               description = a",
                         "          End",  "     End",         "End"};
    text.insert(text.end(), extra.begin(), extra.end());
    set_candidate(text);
    sim.device.cur_devname = "X9";
    delete_config(sim, "host", "[edit]");
    // Nothing pairs with the default text: every line keeps its value.
    EXPECT_EQ(candidate(), text);
    EXPECT_TRUE(sim.config.config_changed);

    // R3 is the last block of the default text; a candidate whose R3 has an
    // extra block still keeps its Begin and End lines where they were.
    Lines r3 = defaults;
    const std::size_t r3_line = find(r3, "Begin R3");
    const std::size_t r3_ifaces = find(r3, "     Begin interfaces", r3_line);
    // The snmp block goes just before R3's interfaces block, so every later R3 line sits three
    // places lower than in the default text.
    r3.insert(r3.begin() + static_cast<long>(r3_ifaces),
              {"     Begin snmp", "          community = public", "     End"});
    r3[find(r3, "          hostname = R3")] = "          hostname = Far";
    set_candidate(r3);
    sim.device.cur_devname = "R3";
    delete_config(sim, "host", "[edit]");
    Lines expected = defaults;
    // The expected text is the default text with the same block at the same place: R3's hostname
    // goes back to R3, the snmp block stays, and the Begin and End lines around it stay in order.
    expected.insert(expected.begin() + static_cast<long>(r3_ifaces),
                    {"     Begin snmp", "          community = public", "     End"});
    EXPECT_EQ(candidate(), expected);
}

// A device that the default text lacks takes the defaults of its kind: a
// router the default text's interface, system and protocol lines, a switch
// the lines of an exported switch port.
TEST_F(TextVerbs, DeleteGivesADeviceOutsideTheDefaultTextItsKindsDefaults) {
    // Block offsets count from 0 at Begin X9; the Changes maps below use these offsets, for
    // example 2 for the hostname line and 20 for the ospf area line.
    const Lines router = {"Begin X9",
                          "     Begin system",
                          "          hostname = Edge",
                          "     End",
                          "     Begin interfaces",
                          "          Begin ge-0/0/3",
                          "               interface_status = disable",
                          "               description = uplink",
                          "               Begin GigabitEthernet-options",
                          "                    clock-rate = 8000",
                          "               End",
                          "               Begin unit 0",
                          "                    Begin family inet",
                          "                         address = 10.0.0.1/24",
                          "                    End",
                          "               End",
                          "          End",
                          "     End",
                          "     Begin protocols",
                          "          Begin ospf",
                          "               area = 0.0.0.0",
                          "          End",
                          "     End",
                          "End"};
    const Lines a_switch = {"Begin X9",
                            "     Begin system",
                            "          hostname = X9",
                            "     End",
                            "     Begin interfaces",
                            "          Begin ge-0/0/1",
                            "               int_status = disable",
                            "               description = printer",
                            "               Begin unit 0",
                            "                    vlan_id=20",
                            "                    Begin family ethernet-switching",
                            "                         port-mode = access",
                            "                         Begin vlan",
                            "                              members = sales",
                            "                         End",
                            "                    End",
                            "               End",
                            "          End",
                            "     End",
                            "     Begin protocols",
                            "          Begin stp",
                            "               bridge-priority = 4096",
                            "          End",
                            "     End",
                            "End"};
    // Lines of the block, by position, with the values after the delete.
    using Changes = std::map<std::size_t, std::string>;
    // block refers to router or a_switch, which both outlive the case table.
    struct Case {
        const char* what;
        const char* model;
        std::int64_t kind;
        const Lines& block;
        const char* banner;
        Changes changes;
        const char* note;
    };
    // In the router's whole-block case the hostname takes the device's own name X9, the status
    // becomes enable and the other values become unassigned. A switch keeps vlan_id's unspaced
    // form, and its STP line gets no default. With no known kind, all six valued lines stay:
    // hostname, interface_status, description, clock-rate, address and area, hence "6 statements".
    const Case cases[] = {
        {"a router's whole block",
         "J4350",
         1,
         router,
         "[edit]",
         {{2, "          hostname = X9"},
          {6, "               interface_status = enable"},
          {7, "               description = unassigned"},
          {9, "                    clock-rate = unassigned"},
          {13, "                         address = unassigned"},
          {20, "               area = unassigned"}},
         ""},
        {"a router interface the default text lacks",
         "J4350",
         1,
         router,
         "[edit interfaces ge-0/0/3]",
         {{6, "               interface_status = enable"},
          {7, "               description = unassigned"},
          {9, "                    clock-rate = unassigned"},
          {13, "                         address = unassigned"}},
         ""},
        {"a switch port",
         "EX3200-24T",
         2,
         a_switch,
         "[edit interfaces ge-0/0/1]",
         {{6, "               int_status = enable"},
          {7, "               description = unassigned"},
          {9, "                    vlan_id=unassigned"},
          {11, "                         port-mode = unassigned"},
          {13, "                              members = unassigned"}},
         ""},
        {"a switch's whole block: no default for its STP line",
         "EX3200-24T",
         2,
         a_switch,
         "[edit]",
         {{6, "               int_status = enable"},
          {7, "               description = unassigned"},
          {9, "                    vlan_id=unassigned"},
          {11, "                         port-mode = unassigned"},
          {13, "                              members = unassigned"}},
         "warning: 1 statement under this level has no default value and was kept"},
        {"a device of no known kind keeps every line",
         nullptr,
         0,
         router,
         "[edit]",
         {},
         "warning: 6 statements under this level have no default value and were kept"},
    };
    for (const Case& c : cases) {
        test::open_default_lab(sim);
        // X9 is registered as device number 4 before the delete looks it up by name.
        sim.db.run("INSERT INTO dev_names (dev_num, dev_name) VALUES (4, 'X9')");
        // The kind is bound to Dev_Index and the model to Dev_Cat, in that order; with no model no
        // Device row is written, which is the "no known kind" case.
        if (c.model)
            sim.db.run("INSERT INTO Device (Dev_Index, Dev_Cat, Device_Name) VALUES (?, ?, 'X9')",
                       c.kind, c.model);
        Lines text = defaults;
        text.insert(text.end(), c.block.begin(), c.block.end());
        set_candidate(text);
        sim.device.cur_devname = "X9";
        sim.statement.cmd_output.clear();

        std::string path = c.banner;
        path = path == "[edit]" ? "host" : path.substr(6, path.size() - 7);
        delete_config(sim, path, c.banner);

        Lines expected = text;
        // The block is appended after the default text, so a block offset maps to defaults.size()
        // + offset; the hostname at offset 2 lands at defaults.size() + 2.
        for (const auto& [line, value] : c.changes) expected[defaults.size() + line] = value;
        EXPECT_EQ(candidate(), expected) << c.what;
        EXPECT_EQ(sim.statement.cmd_output, c.note) << c.what;
    }
}

// The candidate rows that the level's statements wrote go back with its text;
// rows of other levels and of other devices stay.
TEST_F(TextVerbs, DeleteResetsTheRowsOfItsLevelOnly) {
    // Returns the first column of each row of the query as text, in the order the query gives.
    const auto rows = [&](const std::string& sql) {
        std::vector<std::string> out;
        for (const DbRow& r : sim.db.query(sql)) out.push_back(r.text(std::size_t{0}));
        return out;
    };
    struct Case {
        const char* banner;
        std::vector<std::string> addresses;  // R1's ge-0/0/0 and ge-0/0/1, then R2's ge-0/0/0
        std::vector<std::string> routes;     // dev_num of each static route
        std::vector<std::string> as_rows;    // dev_num of each AS row
    };
    // Only rows with dev_num 1 change in any case. An interface level resets that interface's
    // address to UA, and [edit interfaces] resets both interfaces. routing-options static drops
    // the route row, routing-options drops the route and AS rows, system touches none, and [edit]
    // does all of these.
    const Case cases[] = {
        {"[edit interfaces ge-0/0/0]", {"UA", "10.0.1.1", "10.0.0.2"}, {"1", "2"}, {"1", "2"}},
        {"[edit interfaces ge-0/0/0 unit 0 family inet]",
         {"UA", "10.0.1.1", "10.0.0.2"},
         {"1", "2"},
         {"1", "2"}},
        {"[edit interfaces]", {"UA", "UA", "10.0.0.2"}, {"1", "2"}, {"1", "2"}},
        {"[edit routing-options static]", {"10.0.0.1", "10.0.1.1", "10.0.0.2"}, {"2"}, {"1", "2"}},
        {"[edit routing-options]", {"10.0.0.1", "10.0.1.1", "10.0.0.2"}, {"2"}, {"2"}},
        {"[edit system]", {"10.0.0.1", "10.0.1.1", "10.0.0.2"}, {"1", "2"}, {"1", "2"}},
        {"[edit]", {"UA", "UA", "10.0.0.2"}, {"2"}, {"2"}},
    };
    for (const Case& c : cases) {
        test::open_default_lab(sim);
        // Gives each of the three interfaces a distinct address so a reset to UA shows exactly
        // which row the delete reached.
        for (const auto& [address, name, dev] : {std::tuple{"10.0.0.1", "ge-0/0/0", 1},
                                                 {"10.0.1.1", "ge-0/0/1", 1},
                                                 {"10.0.0.2", "ge-0/0/0", 2}})
            sim.db.run(
                "UPDATE interface_details_temp SET interface_ip = ?, int_status = 0 "
                "WHERE interface_name = ? AND dev_num = ?",
                address, name, dev);
        // One static route and one AS row per device, so the dev_num lists show which device's
        // rows were removed.
        for (int dev : {1, 2}) {
            sim.db.run(
                "INSERT INTO static_routes_temp (dest_ip, dest_mask, nexthop_ip, dev_num) "
                "VALUES ('10.9.0.0', '16', '10.0.0.9', ?)",
                dev);
            sim.db.run("INSERT INTO BGP_details_temp (as_number, dev_num) VALUES (65000, ?)", dev);
        }
        std::string path = c.banner;
        path = path == "[edit]" ? "host" : path.substr(6, path.size() - 7);
        delete_config(sim, path, c.banner);

        // Ordered by dev_num so R2's ge-0/0/0 address always comes last, matching the case's
        // addresses list.
        EXPECT_EQ(rows("SELECT interface_ip FROM interface_details_temp WHERE "
                       "(dev_num = 1 AND interface_name IN ('ge-0/0/0', 'ge-0/0/1')) OR "
                       "(dev_num = 2 AND interface_name = 'ge-0/0/0') ORDER BY dev_num, rowid"),
                  c.addresses)
            << c.banner;
        EXPECT_EQ(rows("SELECT dev_num FROM static_routes_temp ORDER BY rowid"), c.routes)
            << c.banner;
        EXPECT_EQ(rows("SELECT dev_num FROM BGP_details_temp ORDER BY rowid"), c.as_rows)
            << c.banner;
    }
}

// ---- rename ---------------------------------------------------------------

TEST_F(TextVerbs, RenameMessages) {
    // The description must hold uplink first, since rename checks the typed old value against the
    // text.
    ASSERT_TRUE(set("set interfaces ge-0/0/0 description uplink"));
    struct Case {
        const char* banner;
        const char* line;
        const char* answer;
        const char* description;  // of ge-0/0/0 afterwards
    };
    const Case cases[] = {
        {"[edit]", "rename interfaces ge-0/0/0 description uplink", "syntax error, expecting to.",
         "uplink"},
        {"[edit]", "rename protocols rip group", "syntax error, expecting to.", "uplink"},
        {"[edit]", "rename a to b to c", "syntax error, can be rennamed only once.", "uplink"},
        {"[edit]", "rename interfaces ge-0/0/0 description uplink to",
         "syntax error, expecting <identifier>.", "uplink"},
        // The old statement must hold the typed value.
        {"[edit interfaces ge-0/0/0]", "rename description other to description core",
         "syntax error, expecting <identifier>.", "uplink"},
        // The new words take the place of the old word that they repeat in
        // the same letter case only; otherwise they stand alone.
        {"[edit interfaces ge-0/0/0]", "rename description uplink to DESCRIPTION core",
         "syntax error, expecting <Statement>.", "uplink"},
        {"[edit interfaces ge-0/0/0]", "rename description uplink to description core", "",
         "core"},
        {"[edit]", "rename interfaces ge-0/0/0 description core to description main", "", "main"},
        // The old value is compared with regard to case.
        {"[edit]", "rename interfaces ge-0/0/0 description MAIN to description other",
         "syntax error, expecting <identifier>.", "main"},
        // A value keeps its apostrophe as typed, one of it.
        {"[edit]", "rename interfaces ge-0/0/0 description main to description bob's", "", "bob's"},
        {"[edit]", "rename interfaces ge-0/0/0 description bob's to description o'neil", "",
         "o'neil"},
    };
    // Cases share one candidate: after the case that renames to core, later cases name core as the
    // old value, and refused cases leave the previous value in place.
    for (const Case& c : cases) {
        sim.prompt.edit_banner = c.banner;
        sim.statement.cmd_output.clear();
        rename_check(sim, c.line);
        EXPECT_EQ(sim.statement.cmd_output, c.answer) << c.line;
        // Rename must not move the edit level, whether it succeeds or not.
        EXPECT_EQ(sim.prompt.edit_banner, c.banner) << c.line;
        const Lines text = candidate();
        // Finds R1 first, then ge-0/0/0 after it, so the block belongs to R1; the description line
        // sits three lines below that Begin line.
        const std::size_t ge0 = find(text, "          Begin ge-0/0/0", find(text, "Begin R1"));
        EXPECT_EQ(text[ge0 + 3], std::string("               description = ") + c.description)
            << c.line;
    }
    // A unit number ends a statement: the new unit is set, the old one stays.
    sim.prompt.edit_banner = "[edit interfaces ge-0/0/0]";
    sim.statement.cmd_output.clear();
    rename_check(sim, "rename unit 0 to unit 1");
    EXPECT_EQ(sim.statement.cmd_output, "");
    const Lines text = candidate();
    const std::size_t ge0 = find(text, "          Begin ge-0/0/0", find(text, "Begin R1"));
    // Only checks that unit 0 still lies inside ge-0/0/0's block, that is, before the first
    // ten-space End after its Begin line.
    EXPECT_LT(find(text, "               Begin unit 0", ge0), find(text, "          End", ge0));
}

// ---- annotate -------------------------------------------------------------

TEST_F(TextVerbs, AnnotateInsertsReplacesAndCleansUp) {
    ASSERT_TRUE(set("set interfaces ge-0/0/0 description uplink"));
    const Lines before = candidate();
    // Taken before any comment exists, so it is where the top-level comment line is expected to
    // appear.
    const std::size_t system = find(before, "     Begin system");

    // Insertion at the top level: before the statement's block line.
    sim.prompt.edit_banner = "[edit]";
    sim.config.config_changed = false;
    // A top-level comment takes the statement's own indentation and goes just above its Begin
    // line, pushing that line down by one.
    annotate_check(sim, "annotate system \"core router\"");
    EXPECT_EQ(sim.statement.cmd_output, "");
    EXPECT_TRUE(sim.config.config_changed);
    Lines text = candidate();
    // Exactly one line was added, so the annotate rewrote nothing else.
    ASSERT_EQ(text.size(), before.size() + 1);
    EXPECT_EQ(text[system], "     \"core router\"");
    EXPECT_EQ(text[system + 1], "     Begin system");

    // A second comment replaces the first: one comment line, the newer one.
    annotate_check(sim, "annotate system \"edge router\"");
    text = candidate();
    // Still one line more than before: the newer comment replaced the older one instead of
    // stacking above it.
    ASSERT_EQ(text.size(), before.size() + 1);
    EXPECT_EQ(text[system], "     \"edge router\"");
    // The second candidate file is kept in step with the first.
    EXPECT_EQ(read_lines(sim.file("jconfig_tmp1.jcf")), text);

    // Below the top level: before the variable line.
    sim.prompt.edit_banner = "[edit interfaces ge-0/0/0]";
    // At an interface level the comment takes the variable line's indentation and goes directly
    // above it; the line count grows by the one new line.
    annotate_check(sim, "annotate description uplink \"to the core\"");
    EXPECT_EQ(sim.statement.cmd_output, "");
    text = candidate();
    const std::size_t desc = find(text, "               description = uplink");
    EXPECT_EQ(text[desc - 1], "               \"to the core\"");
    ASSERT_EQ(text.size(), before.size() + 2);

    // A value with an apostrophe, as the text holds it.
    ASSERT_TRUE(set("set interfaces ge-0/0/0 description bob's"));
    sim.prompt.edit_banner = "[edit interfaces ge-0/0/0]";
    annotate_check(sim, "annotate description bob's \"his\"");
    EXPECT_EQ(sim.statement.cmd_output, "");
    text = candidate();
    const std::size_t bob = find(text, "               description = bob's");
    EXPECT_EQ(text[bob - 1], "               \"his\"");
}

// Every refused annotate must leave both candidate files equal to the snapshot taken before the
// loop; since none changes the text, each case starts from that same text.
TEST_F(TextVerbs, AnnotateRefusalsLeaveTheTextAlone) {
    ASSERT_TRUE(set("set interfaces ge-0/0/0 description uplink"));
    struct Case {
        const char* banner;
        const char* line;
        const char* answer;
    };
    // The refusals cover an unclosed or missing pair of quotes, an old value that differs from the
    // stored one in text or case, a statement with no line at the level, and comment text holding
    // End, Begin or an inner quote.
    const Case cases[] = {
        {"[edit]", "annotate system \"core router", "Comment should be with in double quotes"},
        {"[edit]", "annotate system core", "Comment should be with in double quotes"},
        // The statement must hold the typed value.
        {"[edit interfaces ge-0/0/0]", "annotate description other \"c\"",
         "syntax error, expecting <identifier>."},
        {"[edit interfaces ge-0/0/0]", "annotate description UPLINK \"c\"",
         "syntax error, expecting <identifier>."},
        // A statement the level holds no line for.
        {"[edit]", "annotate interfaces ge-0/0/0 \"c\"",
         "Not able to insert the comment,Please move to the correct hirarchy"},
        // Text that would break the configuration text.
        {"[edit]", "annotate system \"the End\"", "syntax error, expecting <identifier>."},
        {"[edit]", "annotate system \"Begin here\"", "syntax error, expecting <identifier>."},
        {"[edit]", "annotate system \"a \" b\"", "syntax error, expecting <identifier>."},
    };
    const Lines before = candidate();
    for (const Case& c : cases) {
        sim.prompt.edit_banner = c.banner;
        sim.statement.cmd_output.clear();
        annotate_check(sim, c.line);
        EXPECT_EQ(sim.statement.cmd_output, c.answer) << c.line;
        EXPECT_EQ(candidate(), before) << c.line;
        EXPECT_EQ(read_lines(sim.file("jconfig_tmp1.jcf")), before) << c.line;
    }
}

}  // namespace
}  // namespace trallis
