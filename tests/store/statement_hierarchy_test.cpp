// The statement hierarchy: collection, brace rendering and the
// configuration-mode show.
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "store/config_text.h"
#include "store/statement_hierarchy.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

// Each test opens R1 as an M10i router. It then resets the collected hierarchy to a single empty
// first line, which every hand-built hierarchy below keeps as its first entry.
class StatementHierarchyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::open_device(sim(), "R1", DeviceKind::Router, "M10i");
        sim().statement.hierarchy_lines.assign(1, "");
    }
    Simulation& sim() { return program.sim(); }
    // The rendering as config_stmt.txt held it: each line ended by CR LF.
    std::string rendering() { return crlf_lines(sim().statement.statement_text); }
    // The banner names the configuration level that show lists from. It is set before each call,
    // and the text show leaves in cmd_output is returned.
    std::string show_at(const std::string& banner) {
        sim().prompt.edit_banner = banner;
        show_check(sim(), "show");
        return sim().statement.cmd_output;
    }
    test::TestProgram program;
};

TEST_F(StatementHierarchyTest, RendersBlocksAndTheLeafInBraces) {
    // Each hierarchy line is indented five spaces per level after the leading empty line, and a
    // "name = value" line is the leaf. The rendering indents four spaces per level and closes the
    // leaf with a semicolon.
    sim().statement.hierarchy_lines = {"", "     Begin interfaces", "          Begin ge-0/0/0",
                                       "               Begin unit 0",
                                       "                    description = uplink"};
    create_current_config(sim());
    EXPECT_EQ(rendering(),
              "interfaces {\r\n"
              "    ge-0/0/0 {\r\n"
              "        unit 0 {\r\n"
              "            description = uplink;\r\n"
              "        }\r\n"
              "    }\r\n"
              "}\r\n");

    // Show re-indents the listing from the banner's level and drops the final CR LF that the
    // rendering keeps. A level absent from the configuration, such as [edit system], yields an
    // empty listing.
    EXPECT_EQ(show_at("[edit]"),
              "interfaces {\r\n    ge-0/0/0 {\r\n        unit 0 {\r\n            description = "
              "uplink;\r\n        }\r\n    }\r\n}");
    EXPECT_EQ(show_at("[edit interfaces]"),
              "ge-0/0/0 {\r\n    unit 0 {\r\n        description = uplink;\r\n    }\r\n}");
    EXPECT_EQ(show_at("[edit interfaces ge-0/0/0 unit 0]"), "description = uplink;");
    EXPECT_EQ(show_at("[edit system]"), "");
}

TEST_F(StatementHierarchyTest, TheListingStartsAtTheLineHoldingTheStartWordInItsCase) {
    // "vlans" holds the letters of "VLANS" in another case: the listing
    // below [edit vlans] starts at the block of that name all the same.
    sim().statement.statement_text = {"vlans {", "    VLANS {", "        description = x;", "    }",
                                      "}"};
    // Here statement_text is set directly without create_current_config, so show reads this stored
    // rendering as it stands.
    EXPECT_EQ(show_at("[edit vlans]"), "VLANS {\r\n    description = x;\r\n}");
}

TEST_F(StatementHierarchyTest, OneLineServesAsBlockAndLeaf) {
    sim().statement.hierarchy_lines = {"", "     Begin system"};
    create_current_config(sim());
    // A single level with nothing beneath it opens as a block and also repeats its own name as a
    // leaf inside the braces.
    EXPECT_EQ(rendering(), "system {\r\n    system;\r\n}\r\n");
}

TEST_F(StatementHierarchyTest, ALineCollectedAgainRendersOnce) {
    // Each container level and the writer collect the whole way to their block.
    sim().statement.hierarchy_lines = {"",
                                       "     Begin interfaces",
                                       "     Begin interfaces",
                                       "          Begin ge-0/0/0",
                                       "     Begin interfaces",
                                       "          Begin ge-0/0/0",
                                       "               Begin unit 0",
                                       "                    Begin family inet",
                                       "                         address = 10.0.0.1/24",
                                       "     Begin interfaces",
                                       "          Begin ge-0/0/0",
                                       "               Begin unit 0",
                                       "                    Begin family inet",
                                       "                         address = 10.0.0.1/24",
                                       "                         mtu = 1500"};
    create_current_config(sim());
    // The repeated prefixes collapse: each block opens once and the address, collected twice,
    // appears once. The mtu leaf joins the same family inet block.
    EXPECT_EQ(rendering(),
              "interfaces {\r\n"
              "    ge-0/0/0 {\r\n"
              "        unit 0 {\r\n"
              "            family inet {\r\n"
              "                address = 10.0.0.1/24;\r\n"
              "                mtu = 1500;\r\n"
              "            }\r\n"
              "        }\r\n"
              "    }\r\n"
              "}\r\n");
    EXPECT_EQ(show_at("[edit interfaces ge-0/0/0]"),
              "unit 0 {\r\n    family inet {\r\n        address = 10.0.0.1/24;\r\n        mtu = "
              "1500;\r\n    }\r\n}");
}

TEST_F(StatementHierarchyTest, BlocksWithoutAVariableEndOnTheInnermostBlock) {
    sim().statement.hierarchy_lines = {"", "     Begin interfaces", "          Begin ge-0/0/0"};
    create_current_config(sim());
    // With two levels and no variable, the innermost name becomes a leaf of its parent rather than
    // a block of its own.
    EXPECT_EQ(rendering(), "interfaces {\r\n    ge-0/0/0;\r\n}\r\n");
}

TEST_F(StatementHierarchyTest, AnEmptyHierarchyKeepsTheLastRendering) {
    sim().statement.statement_text = {"system {", "    hostname = R9;", "}"};
    // The hierarchy holds only its empty first line, so the rendering set just above is left as it
    // was.
    create_current_config(sim());
    EXPECT_EQ(sim().statement.statement_text.size(), 3u);
}

TEST_F(StatementHierarchyTest, ShowTakesNoArgumentsAndShowsNothingBeforeAStatement) {
    // The fixture has no rendering yet, so show prints nothing at any level. A show followed by an
    // argument is rejected instead.
    EXPECT_EQ(show_at("[edit]"), "");
    EXPECT_EQ(show_at("[edit interfaces]"), "");
    sim().prompt.edit_banner = "[edit]";
    show_check(sim(), "show interfaces");
    EXPECT_EQ(sim().statement.cmd_output, "Command Not Found");
}

TEST_F(StatementHierarchyTest, ChkForHieriarchyHoldsAndReleasesLevels) {
    // The command words fill a ten-entry array, with the unused words left empty.
    const CmdWords words = {"interfaces", "ge-0/0/0", "unit", "0", "", "", "", "", "", ""};
    const std::string before = read_text(sim().file(kCandidateText));
    ChkForHieriarchy(sim(), words, true, true, 2);  // a leaf changes nothing
    EXPECT_EQ(sim().statement.pending_stmt_level, 0);
    ChkForHieriarchy(sim(), words, true, false, 2);  // "unit": held
    EXPECT_EQ(sim().statement.pending_stmt_level, 2);
    // Releasing the held level adds the words before it as one statement, "interfaces ge-0/0/0",
    // and clears the held level back to 0.
    ChkForHieriarchy(sim(), words, false, false, 3);  // "0": AddStatement("interfaces ge-0/0/0")
    EXPECT_EQ(sim().statement.pending_stmt_level, 0);
    const std::vector<std::string> expected = {"", "     Begin interfaces", "          Begin ge-0/0/0"};
    EXPECT_EQ(sim().statement.hierarchy_lines, expected);
    EXPECT_TRUE(sim().config.config_changed);
    // The hierarchy and change flag are updated, but the candidate text file is byte-for-byte
    // unchanged.
    EXPECT_EQ(read_text(sim().file(kCandidateText)), before);
}

TEST_F(StatementHierarchyTest, AddStatementMarksTheConfigurationChangedWhateverItFinds) {
    // The configuration is marked changed even for an empty statement.
    AddStatement(sim(), "");
    EXPECT_TRUE(sim().config.config_changed);
    EXPECT_EQ(sim().statement.hierarchy_lines.size(), 1u);
    AddStatement(sim(), "nothing here");
    // A statement that matches nothing adds no hierarchy line.
    EXPECT_EQ(sim().statement.hierarchy_lines.size(), 1u);
}

}  // namespace
}  // namespace trallis
