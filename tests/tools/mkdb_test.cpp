/*
 * Tests the database maker from its text sources through to the built database. GrammarBuilder
 * takes indented grammar text headed by sections and turns it into rows, one copy per device kind.
 * Errors are reported as "file:line: message", checked by prefix or by substring.
 * check_whole_grammar adds the checks across rows and must run after all text has been added.
 * check_variables compares the grammar's variables with the blocks of a default configuration
 * text. command_lines and commands_page render complete commands. build_database builds from a
 * copy of the shipped data folder in a temporary folder, so the tests can edit the copy and leave
 * the shipped files untouched.
 */
#include <gtest/gtest.h>

#include "commands_page.h"
#include "config_text_check.h"
#include "database_builder.h"

#include <map>
#include "grammar_source.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis::mkdb {
namespace {

namespace fs = std::filesystem;

// Runs only the checks that add_text makes row by row, not the whole-grammar checks, and returns
// the messages in the order they were reported.
std::vector<std::string> errors_of(const std::string& text) {
    GrammarBuilder g;
    g.add_text("g.txt", text);
    std::vector<std::string> out;
    for (const auto& e : g.errors()) out.push_back(e.text());
    return out;
}

// The section names two kinds, router and switch, so the four source rows give 8 rows. They come
// in pairs, level by level: r[0] and r[1] are "show", r[2] and r[3] "interfaces", r[4] and r[5]
// end_cmd, r[6] and r[7] "<interface-name>". The first-level copies carry ref 1 and ref 2. A
// deeper row's ref is the index of its parent copy. Levels count from 1, so "<interface-name>" is
// level 3, and vars=a,b becomes routvar {"a","b"}.
TEST(GrammarSource, RowsGetLevelsParentsAndKindsFromTheTree) {
    GrammarBuilder g;
    g.add_text("g.txt",
               "[router switch cm]\n"
               "show next : Show information\n"
               "    interfaces next : Interfaces\n"
               "        end_cmd : carriage return\n"
               "        <interface-name> vars=a,b : An interface\n");
    // The streamed message is evaluated only on failure, so errors()[0] is read only when an error
    // exists.
    ASSERT_TRUE(g.errors().empty()) << g.errors()[0].text();
    // Every row once per kind, each copy under its own parent.
    ASSERT_EQ(g.rows().size(), 8u);
    const auto& r = g.rows();
    EXPECT_EQ(r[0].command, "show");
    EXPECT_EQ(r[0].ref, 1);
    EXPECT_EQ(r[1].ref, 2);
    EXPECT_EQ(r[0].mode, CliMode::Configuration);
    EXPECT_EQ(r[2].ref, r[0].index);
    EXPECT_EQ(r[3].ref, r[1].index);
    EXPECT_NE(r[2].index, r[3].index);
    EXPECT_EQ(r[6].routvar[1], "b");
    EXPECT_EQ(r[6].level, 3);
}

TEST(GrammarSource, BadRowsAreRefusedWithFileAndLine) {
    struct Case {
        std::string text;
        std::string expect;
    } cases[] = {
        {"[router cm]\nset next index=40000 : x\n    a : y\n", "g.txt:2: Index 40000"},
        {"[router cm]\nset next : x\n", "g.txt:2: row 'set' has nextlevel but no children"},
        {"[router cm]\nset next : x\n    <no-such-word> : y\n", "g.txt:3: unknown placeholder"},
        {"[router cm]\nset : x\n    a : y\n", "g.txt:3: row has a parent without 'next'"},
        {"[router cm]\nset next : x\n        a : y\n", "g.txt:3: row is indented more"},
        {"a : x\n", "g.txt:1: row before the first section header"},
        {"[router cm]\nset bogus : x\n", "g.txt:2: unknown attribute"},
    };
    for (const auto& c : cases) {
        auto errs = errors_of(c.text);
        ASSERT_FALSE(errs.empty()) << c.text;
        // rfind(prefix, 0) can match only at position 0, so this returns 0 exactly when the
        // message starts with the expected text.
        EXPECT_EQ(errs[0].rfind(c.expect, 0), 0u) << errs[0];
    }
}

TEST(GrammarSource, AnEleventhLevelIsRefused) {
    std::string text = "[router cm]\n";
    for (int level = 1; level <= 11; ++level)
        text += std::string(static_cast<std::size_t>(4 * (level - 1)), ' ') + "w" +
                std::to_string(level) + (level < 11 ? " next" : "") + " : d\n";
    auto errs = errors_of(text);
    ASSERT_FALSE(errs.empty());
    EXPECT_NE(errs[0].find("g.txt:12: level 11 is deeper than ten levels"), std::string::npos)
        << errs[0];
}

// The bad file is added to the temporary copy after the good build, so the shipped data is never
// changed.
TEST(DatabaseBuilder, BuildsFromTheShippedDataAndRefusesBadData) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(test::data_folder(), data, fs::copy_options::recursive);
    auto ok = build_database(data, dir.path() / "ok.db");
    ASSERT_TRUE(ok.ok) << (ok.messages.empty() ? "" : ok.messages[0]);
    auto db = Database::open_existing(dir.path() / "ok.db");
    // A good build fills configmode_cmds1 with at least one row.
    EXPECT_GT(db->query("SELECT * FROM configmode_cmds1").size(), 0u);

    ASSERT_TRUE(write_lines(data / "grammar" / "zz_bad.txt",
                            {"[router cm]", "set next : x", "    <nonsense> : y"}));
    auto bad = build_database(data, dir.path() / "bad.db");
    EXPECT_FALSE(bad.ok);
    ASSERT_FALSE(bad.messages.empty());
    EXPECT_NE(bad.messages[0].find("zz_bad.txt:3: unknown placeholder word <nonsense>"),
              std::string::npos);
    // A refused build leaves no database file behind.
    EXPECT_FALSE(fs::exists(dir.path() / "bad.db"));
}

}  // namespace
}  // namespace trallis::mkdb

namespace trallis::mkdb {
namespace {

// Adds the grammar text, then the verb file only when one is given, and runs the whole-grammar
// check last, after all text is in.
std::vector<std::string> whole_grammar_errors(const std::string& text,
                                              const std::string& verbs = "") {
    GrammarBuilder g;
    g.add_text("g.txt", text);
    if (!verbs.empty()) g.add_configmode_text("v.txt", verbs);
    g.check_whole_grammar();
    std::vector<std::string> out;
    for (const auto& e : g.errors()) out.push_back(e.text());
    return out;
}

// Three kinds give three copies of "show" and "version". kinds=router keeps "bgp" and its whole
// subtree, "summary" included, to the router copy alone, so each has 1 copy.
TEST(GrammarSource, KindsNarrowARowAndItsSubtree) {
    GrammarBuilder g;
    g.add_text("g.txt",
               "[router switch pc om]\n"
               "show next : Show\n"
               "    bgp next kinds=router : BGP\n"
               "        summary : Summary\n"
               "    version : Version\n");
    g.check_whole_grammar();
    ASSERT_TRUE(g.errors().empty()) << g.errors()[0].text();
    std::map<std::string, int> copies;
    for (const auto& r : g.rows()) ++copies[r.command];
    EXPECT_EQ(copies["show"], 3);
    EXPECT_EQ(copies["bgp"], 1);
    EXPECT_EQ(copies["summary"], 1);
    EXPECT_EQ(copies["version"], 3);
    // Operational rows are leaf statements whether or not the source says so.
    for (const auto& r : g.rows()) EXPECT_TRUE(r.leaf_stmt) << r.command;
}

// The cases cover these rules. A keyword that is the prefix of a sibling is refused. A word may
// stand only once under one parent, even across two sections for the same kind, though different
// kinds may each have it. end_cmd may not be the only child or stand at the first level.
// Operational rows take neither same nor vars. kinds= must be a subset of the parent's kinds. A
// parent is also refused when its children exist for only some of its kinds.
TEST(GrammarSource, TheWholeGrammarIsCheckedForRowsNoWordCanReach) {
    struct Case {
        std::string text;
        std::string expect;
    } cases[] = {
        {"[router om]\nshow next : s\n    interface : a\n    interfaces : b\n",
         "g.txt:3: keyword 'interface' begins its sibling 'interfaces'"},
        {"[router om]\nshow : s\n[router om]\nshow : again\n",
         "g.txt:4: 'show' stands twice under one parent"},
        {"[router om]\nshow : s\n[switch om]\nshow : a switch has its own\n", ""},
        {"[router cm]\nset next : s\n    end_cmd : alone\n",
         "g.txt:3: end_cmd is the only child"},
        {"[router om]\nshow next : s\n    <host> vars=x : v\n",
         "g.txt:3: an operational row takes neither 'same' nor 'vars'"},
        {"[router om]\nshow next same : s\n    a : v\n",
         "g.txt:2: an operational row takes neither 'same' nor 'vars'"},
        {"[router cm]\nend_cmd : first level\n", "g.txt:2: end_cmd cannot stand at the first level"},
        {"[router cm]\nset next kinds=switch : s\n    a : v\n",
         "g.txt:2: kinds= names a device kind that the parent rows lack"},
        {"[router switch cm]\nset next : s\n    a kinds=switch : v\n",
         "g.txt:2: row 'set' has nextlevel but no children for router"},
    };
    for (const auto& c : cases) {
        auto errs = whole_grammar_errors(c.text);
        if (c.expect.empty()) {
            // errs[0] is streamed only on failure, that is when errs is non-empty.
            EXPECT_TRUE(errs.empty()) << c.text << errs[0];
            continue;
        }
        ASSERT_FALSE(errs.empty()) << c.text;
        EXPECT_EQ(errs[0].rfind(c.expect, 0), 0u) << errs[0];
    }
    auto verbs = whole_grammar_errors("", "set : a\nsetup : b\nconfigure-x : c\n");
    ASSERT_EQ(verbs.size(), 2u);
    EXPECT_EQ(verbs[0].rfind("v.txt:1: verb 'set' begins the verb 'setup'", 0), 0u) << verbs[0];
    EXPECT_EQ(verbs[1].rfind("v.txt:3: verb 'configure-x' begins with configure", 0), 0u)
        << verbs[1];
}

// Begin/End pairs nest the blocks of each device, keyed by name. R1 yields 5 blocks below itself:
// system, interfaces, ge-0/0/0, unit 0 and family inet. A block's path splits "unit 0" and "family
// inet" into separate words.
TEST(ConfigTextCheck, VariablesNeedTheirBlockAndLineInTheDefaultText) {
    const std::vector<std::string> text = {
        "Begin R1",
        "     Begin system",
        "          hostname = R1",
        "     End",
        "     Begin interfaces",
        "          Begin ge-0/0/0",
        "               description = unassigned",
        "               Begin unit 0",
        "                    Begin family inet",
        "                         address = unassigned",
        "                    End",
        "               End",
        "          End",
        "     End",
        "End",
    };
    const auto blocks = read_text_blocks(text);
    ASSERT_EQ(blocks.at("R1").size(), 5u);
    EXPECT_EQ(blocks.at("R1")[4].path,
              (std::vector<std::string>{"interfaces", "ge-0/0/0", "unit", "0", "family", "inet"}));
    struct Case {
        std::string grammar;
        std::string expect;  // empty: accepted
    } cases[] = {
        // The value lands in the block of the words before its keyword.
        {"system next : s\n    host-name next leaf : h\n        <host-name> leaf vars=hostname : v\n",
         ""},
        {"interfaces next : i\n    <interface-name> next : n\n"
         "        unit next same : u\n            <logical_unit_number> next : n\n"
         "                family next same : f\n                    inet next : i\n"
         "                        address next leaf : a\n"
         "                            <address> leaf vars=address : v\n",
         ""},
        // A keyword that is no leaf statement stays in the path: no such block.
        {"system next : s\n    host-name next : h\n        <host-name> leaf vars=hostname : v\n",
         "g.txt:4: variable hostname is written into the block 'system host-name', which the "
         "router R1 of def.jcf lacks"},
        {"interfaces next : i\n    <interface-name> next : n\n"
         "        serial-options next : o\n            clock-rate next leaf : c\n"
         "                <clock-rate> leaf vars=clock-rate : v\n",
         "g.txt:6: variable clock-rate is written into the block 'interfaces <interface-name> "
         "serial-options'"},
        {"system next : s\n    domain-name next leaf : d\n"
         "        <domain-name> leaf vars=domain-name : v\n",
         "g.txt:4: block 'system' of R1 in def.jcf has no variable line domain-name"},
        {"system leaf vars=hostname : s\n",
         "g.txt:2: variable hostname is never written"},
    };
    for (const auto& c : cases) {
        GrammarBuilder g;
        g.add_text("g.txt", "[router pc cm]\n" + c.grammar);
        ASSERT_TRUE(g.errors().empty()) << g.errors()[0].text();
        // R1 is declared a router. "def.jcf" is the file name that the messages quote.
        auto errs = check_variables(g, blocks, {{"R1", DeviceKind::Router}}, "def.jcf");
        if (c.expect.empty()) {
            EXPECT_TRUE(errs.empty()) << errs[0].text();
        } else {
            // The section makes router and PC copies of each row, yet a failing grammar line is
            // reported once.
            ASSERT_EQ(errs.size(), 1u) << c.grammar;  // once, though the router and PC rows fail
            EXPECT_EQ(errs[0].text().rfind(c.expect, 0), 0u) << errs[0].text();
        }
    }
}

}  // namespace
}  // namespace trallis::mkdb

namespace trallis::mkdb {
namespace {

// has is true only if a command line with exactly these words exists for the kind and mode and
// carries a description. "area <area-id>" alone is not complete, while "stub" ends a command with
// or without "no-summaries".
TEST(CommandsPage, ListsEveryCompleteCommandAndIsTheBuiltPage) {
    const GrammarBuilder grammar = read_grammar(test::data_folder());
    ASSERT_TRUE(grammar.errors().empty()) << grammar.errors()[0].text();
    constexpr DeviceKind kRouter = DeviceKind::Router, kSwitch = DeviceKind::Switch,
                         kPc = DeviceKind::Pc;
    constexpr CliMode kOm = CliMode::Operational, kCm = CliMode::Configuration;
    auto has = [&](DeviceKind kind, CliMode mode, const std::string& words) {
        for (const CommandLine& l : command_lines(grammar, kind, mode))
            if (l.words == words) return !l.description.empty();
        return false;
    };
    EXPECT_TRUE(has(kRouter, kOm, "show interfaces terse"));
    EXPECT_TRUE(has(kRouter, kOm, "show cli"));  // ends at an end marker
    EXPECT_TRUE(has(kRouter, kOm, "show chassis pic pic-slot 3 fpc-slot 1"));
    EXPECT_TRUE(has(kRouter, kCm, "set protocols ospf area <area-id> stub no-summaries"));
    EXPECT_TRUE(has(kRouter, kCm, "set protocols ospf area <area-id> stub"));
    EXPECT_FALSE(has(kRouter, kCm, "set protocols ospf area <area-id>"));  // needs more words
    EXPECT_TRUE(has(kSwitch, kOm, "show spanning-tree interface vlan-id <vlan_id>"));
    EXPECT_FALSE(has(kPc, kOm, "show vlans"));
    // The page in the program folder is the one the grammar gives.
    const auto built = test::built_program_folder() / "help" / "html" / "commands_index.htm";
    // The page is compared whole. Placeholders appear HTML-escaped, as &lt; and &gt;.
    EXPECT_EQ(read_text(built), commands_page(grammar));
    EXPECT_NE(read_text(built).find("&lt;interface-name&gt;"), std::string::npos);
}

}  // namespace
}  // namespace trallis::mkdb

namespace trallis::mkdb {
namespace {

// The first message of a build of the shipped data with `extra_sql` added to
// the end of one data file; "" when the build succeeds.
std::string first_refusal(const std::string& file, const std::string& extra_sql) {
    // Each call copies the shipped data afresh, so the SQL from one case never reaches another.
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(test::data_folder(), data, fs::copy_options::recursive);
    if (!write_text(data / file, read_text(data / file) + "\n" + extra_sql + "\n"))
        return "not written";
    const BuildResult built = build_database(data, dir.path() / "out.db");
    // A successful build returns "", which contains none of the expected messages, so the case
    // fails.
    if (built.ok || built.messages.empty()) return "";
    return built.messages[0];
}

// The designer's reference rows are checked as they are built.
TEST(DatabaseBuilder, RefusesBrokenDeviceModelRows) {
    struct Case {
        std::string extra_sql;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"INSERT INTO Media_Info VALUES (11, 'T1', 2);",
         "PIM_SlotInfo row 11 has 2 Media_Info rows"},
        {"INSERT INTO PIM_SlotInfo VALUES (99, 1, 'x', 2);",
         "PIM_SlotInfo row 99 has 0 Media_Info rows"},
        {"UPDATE PIM_SlotInfo SET noof_pimslots = 7 WHERE pim_id = 31;",
         "has 7 slots; at most six"},
        {"UPDATE Media_Info SET noofports = 3 WHERE pimslot_id = 21;",
         "model J2350: the module 2-port T1 PIM gives 2 T1 ports, its Media_Info row 3 T1 ports"},
        {"UPDATE Media_Info SET media_type = 'Serial' WHERE pimslot_id = 64;",
         "model M10i: the module 1-port Gigabit Ethernet PIC gives 1 Ethernet port, its "
         "Media_Info row 1 Serial port"},
        {"DELETE FROM Device_Models WHERE device_model = 'PC';", "model PC lacks its"},
        {"UPDATE Device_Models SET device_id = 70 WHERE device_model = 'PC';",
         "model PC: device_id differs"},
        {"DELETE FROM model_limits WHERE model = 'PC';", "model PC lacks its model_limits row"},
        {"INSERT INTO model_limits (model, kind) VALUES ('J9999', 1);",
         "the model_limits row of J9999 names no devicetemplate model"},
        {"UPDATE model_limits SET kind = 4 WHERE model = 'PC';", "model PC has the unknown kind 4"},
        {"UPDATE Device_Models SET device_name = 'J-Series Routers' WHERE device_id = 10;",
         "model EX3200-24T stands apart from the other models of the series J-Series Routers"},
    };
    // The expected text may stand anywhere in the first message.
    for (const Case& c : cases)
        EXPECT_NE(first_refusal("device_models.sql", c.extra_sql).find(c.message),
                  std::string::npos)
            << c.extra_sql;
}

}  // namespace
}  // namespace trallis::mkdb

namespace trallis::mkdb {
namespace {

// The schema's families are checked against the one family table.
TEST(DatabaseBuilder, RefusesFamiliesThatDisagreeWithTheFamilyTable) {
    struct Case {
        std::string extra_sql;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"CREATE TABLE spare_pmt (x INTEGER);",
         "table spare_pmt is named as a family member, but its family is not in the family table"},
        {"ALTER TABLE area_roll ADD COLUMN spare INTEGER;",
         "table area_roll differs from area_temp in its columns or their order"},
        {"ALTER TABLE static_routes_temp DROP COLUMN route_active;"
         "ALTER TABLE static_routes_pmt DROP COLUMN route_active;"
         "ALTER TABLE static_routes_roll DROP COLUMN route_active;",
         "table static_routes_temp lacks its yes/no column route_active"},
    };
    // The third case drops route_active from all three tables of the family, so their columns
    // still agree and the missing yes/no column is what is reported.
    for (const Case& c : cases)
        EXPECT_NE(first_refusal("schema.sql", c.extra_sql).find(c.message), std::string::npos)
            << c.extra_sql;
}

}  // namespace
}  // namespace trallis::mkdb
