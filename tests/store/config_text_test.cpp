// The configuration text operations on small texts of the working format.
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "grammar/grammar_walk.h"
#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "store/config_text.h"
#include "store/host_names.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

// Four device blocks: R1 with system, interfaces and unit blocks nested at five-blank steps; R2
// with hostname written without blanks; R3 whose hostname follows a child block; R5 with an
// upper-case HOSTNAME. Indexes used below: 2 is hostname, 14 and 23 are the two address lines, and
// 34 is R2's Begin ge-0/0/1.
const std::vector<std::string> kText = {
    "Begin R1",
    "     Begin system",
    "          hostname = R1",
    "          domain-name = unassigned",
    "          Begin root-authentication",
    "               encrypted-password = unassigned",
    "          End",
    "     End",
    "     Begin interfaces",
    "          Begin ge-0/0/1",
    "               speed = unassigned",
    "               hold-time = up unassigned, down unassigned",
    "               Begin unit 0",
    "                    Begin family inet",
    "                         address = unassigned",
    "                    End",
    "               End",
    "          End",
    "          Begin ge-0/0/10",
    "               speed = 100m",
    "               description = unassigned",
    "               Begin unit 0",
    "                    Begin family inet",
    "                         address = unassigned",
    "                    End",
    "               End",
    "          End",
    "     End",
    "End",
    "Begin R2",
    "     Begin system",
    "          hostname=Core",
    "     End",
    "     Begin interfaces",
    "          Begin ge-0/0/1",
    "               speed = 10m",
    "          End",
    "     End",
    "End",
    "Begin R3",
    "     Begin system",
    "          Begin root-authentication",
    "          End",
    "          hostname = never-read",
    "     End",
    "End",
    "Begin R5",
    "     Begin system",
    "          HOSTNAME = QX",
    "     End",
    "End",
};

class ConfigTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Candidate, scratch twin and committed text all start as kText, and the console is on R1.
        // hierarchy_lines holds one empty line, which is why every collected hierarchy begins with
        // an empty entry.
        for (const char* f : {kCandidateText, kScratchText, kCommittedText})
            ASSERT_TRUE(write_lines(sim().file(f), kText));
        sim().device.cur_devname = "R1";
        sim().statement.hierarchy_lines.assign(1, "");
    }
    Simulation& sim() { return program.sim(); }
    std::vector<std::string> candidate() { return read_lines(sim().file(kCandidateText)); }
    // Builds the four variable-name slots from up to two names, leaving the rest empty.
    std::array<std::string, 4> vars(std::string a, std::string b = "") { return {a, b, "", ""}; }
    test::TestProgram program;
};

TEST_F(ConfigTextTest, ModifyRewritesTheVariableLineAndCollectsItsHierarchy) {
    config_modify(sim(), vars("address"), "interfaces ge-0/0/1 unit 0 family inet", "10.0.0.1/24");
    auto t = candidate();
    EXPECT_EQ(t[14], "                         address = 10.0.0.1/24");
    EXPECT_EQ(t[23], "                         address = unassigned");  // ge-0/0/10 untouched
    EXPECT_EQ(read_text(sim().file(kScratchText)), read_text(sim().file(kCandidateText)));
    // After the seeded empty entry come the interfaces, ge-0/0/1, unit 0 and family inet Begin
    // lines, then the rewritten variable line.
    const std::vector<std::string> expected = {"", kText[8], kText[9], kText[12], kText[13], t[14]};
    EXPECT_EQ(sim().statement.hierarchy_lines, expected);
    EXPECT_TRUE(sim().statement.render_hierarchy_pending);
    EXPECT_TRUE(sim().config.config_changed);
}

TEST_F(ConfigTextTest, StrictSearchIsNotMisledByAShorterSibling) {
    // ge-0/0/1 is a prefix of ge-0/0/10, yet the description lands at 20 inside ge-0/0/10 and each
    // speed read returns its own block's value.
    config_modify(sim(), vars("description"), "interfaces ge-0/0/10", "uplink");
    EXPECT_EQ(candidate()[20], "               description = uplink");
    EXPECT_EQ(show_search_rvble(sim(), "speed", "interfaces ge-0/0/10"), "100m");
    EXPECT_EQ(show_search_rvble(sim(), "speed", "interfaces ge-0/0/1"), "unassigned");
}

TEST_F(ConfigTextTest, ModifyBracketsBlanksAndWritesEveryName) {
    // A value containing a blank is written in brackets, and every name in the slots receives it.
    config_modify(sim(), vars("hostname", "domain-name"), "system", "main link");
    auto t = candidate();
    EXPECT_EQ(t[2], "          hostname = [main link]");
    EXPECT_EQ(t[3], "          domain-name = [main link]");
    EXPECT_EQ(show_search_rvble(sim(), "hostname", "system"), "[main link]");
    // A variable's name is compared with regard to case.
    EXPECT_EQ(show_search_rvble(sim(), "HOSTNAME", "system"), "");
}

TEST_F(ConfigTextTest, ModifyInsertsAMissingVariable) {
    // Before the first child block, indented like it.
    config_modify(sim(), vars("name-server"), "system", "10.0.0.9");
    auto t = candidate();
    ASSERT_EQ(t.size(), kText.size() + 1);
    EXPECT_EQ(t[4], "          name-server = 10.0.0.9");
    EXPECT_EQ(t[5], kText[4]);
    // Before the block's end line, five blanks deeper than it.
    config_modify(sim(), vars("bandwidth"), "interfaces ge-0/0/1 unit 0 family inet", "1m");
    t = candidate();
    // The first insert shifted family inet's end line from 15 to 16, so bandwidth goes in at 16
    // with 25 blanks, five more than that End's 20.
    EXPECT_EQ(t[16], "                         bandwidth = 1m");
    EXPECT_EQ(t[17], "                    End");
    // An insert leaves both flags as SetUp left them, unlike the rewrite in the first test.
    EXPECT_FALSE(sim().statement.render_hierarchy_pending);
    EXPECT_FALSE(sim().config.config_changed);
}

TEST_F(ConfigTextTest, ModifyOfAMissingPathOrAnotherDevicesPathChangesNothing) {
    const std::string before = read_text(sim().file(kCandidateText));
    // Four cases: an empty path, a missing interface, a missing unit, and a device absent from the
    // text. None of them writes either file.
    config_modify(sim(), vars("speed"), "", "10m");
    config_modify(sim(), vars("speed"), "interfaces ge-0/0/7", "10m");
    config_modify(sim(), vars("address"), "interfaces ge-0/0/1 unit 1 family inet", "x");
    sim().device.cur_devname = "R9";
    config_modify(sim(), vars("hostname"), "system", "x");
    EXPECT_EQ(read_text(sim().file(kCandidateText)), before);
    EXPECT_EQ(read_text(sim().file(kScratchText)), before);
}

TEST_F(ConfigTextTest, AnEnteredBlockThatClosesEndsTheSearch) {
    // ge-0/0/1's unit 0 has no "family inet6"; the search must not go on into
    // the unit of the next interface.
    auto s = search_block(kText, "R1", "interfaces ge-0/0/1 unit 0 family inet6");
    EXPECT_FALSE(s.found());
    s = search_block(kText, "R1", "interfaces ge-0/0/5 unit 0");
    EXPECT_FALSE(s.found());
    s = search_block(kText, "R2", "interfaces ge-0/0/1");
    ASSERT_TRUE(s.found());
    // 34 is the index of Begin ge-0/0/1 inside R2's block, not R1's at 9.
    EXPECT_EQ(s.target, 34u);
}

TEST_F(ConfigTextTest, HoldTimeCompoundValue) {
    // The command's up and down words become "up 10, down 20" on the existing hold-time line.
    config_modify_exception_cmds(sim(), "set interfaces ge-0/0/1 hold-time up 10 down 20",
                                 "interfaces ge-0/0/1", "hold-time");
    EXPECT_EQ(candidate()[11], "               hold-time = up 10, down 20");
    EXPECT_TRUE(sim().statement.render_hierarchy_pending);
    // Inserted before the interface's own end line when it has none.
    config_modify_exception_cmds(sim(), "set interfaces ge-0/0/10 hold-time up 1 down 2",
                                 "interfaces ge-0/0/10", "hold-time");
    auto t = candidate();
    // ge-0/0/10's end line was at 26 with 10 blanks; the new line takes 26 with 15 blanks, outside
    // the interface's unit block.
    EXPECT_EQ(t[26], "               hold-time = up 1, down 2");
    EXPECT_EQ(t[27], "          End");
}

TEST_F(ConfigTextTest, VariablesOfChildBlocksAreNotOwnLines) {
    // Only a block's own lines count: system finds no encrypted-password, its root-authentication
    // child does, and an empty path finds nothing.
    EXPECT_EQ(show_search_rvble(sim(), "encrypted-password", "system"), "");
    EXPECT_EQ(show_search_rvble(sim(), "encrypted-password", "system root-authentication"),
              "unassigned");
    EXPECT_EQ(show_search_rvble(sim(), "hostname", ""), "");
}

TEST_F(ConfigTextTest, RenameCheck) {
    // An empty name passes, and so does hostname at the current name R1. r1, R2, a variable other
    // than hostname and an empty path all fail, and none of the checks writes the candidate.
    EXPECT_TRUE(config_rename_check(sim(), vars(""), "system", "x"));
    EXPECT_TRUE(config_rename_check(sim(), vars("hostname"), "system", "R1"));
    EXPECT_FALSE(config_rename_check(sim(), vars("hostname"), "system", "r1"));
    EXPECT_FALSE(config_rename_check(sim(), vars("hostname"), "system", "R2"));
    EXPECT_FALSE(config_rename_check(sim(), vars("encrypted-password"), "system", "unassigned"));
    EXPECT_FALSE(config_rename_check(sim(), vars("hostname"), "", "R1"));
    EXPECT_EQ(read_lines(sim().file(kCandidateText)), kText);
}

TEST_F(ConfigTextTest, InterfaceSpeedFromTheCommittedText) {
    // Reads the current device's committed text. The interface name is matched without regard to
    // case, ge-0/0/9 has no block and gives unassigned, and R2's speed is returned once the
    // console moves there.
    EXPECT_EQ(get_interface_speed(sim(), "ge-0/0/1"), "unassigned");
    EXPECT_EQ(get_interface_speed(sim(), "GE-0/0/10"), "100m");
    EXPECT_EQ(get_interface_speed(sim(), "ge-0/0/9"), "unassigned");
    sim().device.cur_devname = "R2";
    EXPECT_EQ(get_interface_speed(sim(), "ge-0/0/1"), "10m");
}

TEST_F(ConfigTextTest, HostNamesFromTheCandidateText) {
    // Seeds stale names so each entry's update is visible; R4 has no block in the text.
    sim().network.dev_list[0] = {"R1", "R1"};
    sim().network.dev_list[1] = {"R2", "R2"};
    sim().network.dev_list[2] = {"R3", "old"};
    sim().network.dev_list[3] = {"R4", "R4x"};
    sim().network.dev_list[4] = {"R5", "old"};
    host_names_follow_text(sim());
    EXPECT_EQ(sim().network.dev_list[0][1], "R1");
    EXPECT_EQ(sim().network.dev_list[1][1], "Core");      // written without blanks
    EXPECT_EQ(sim().network.dev_list[2][1], "R3");        // a child block comes first
    EXPECT_EQ(sim().network.dev_list[3][1], "R4");        // no block: its own name
    EXPECT_EQ(sim().network.dev_list[4][1], "R5");        // "HOSTNAME" names no host
}

TEST_F(ConfigTextTest, RoutVarsOfARow) {
    GrammarRow row;
    // Every slot is copied, empty ones included, so none of the x values survives.
    row.routvar = {"a", "", "c", ""};
    sim().statement.router_vbles = {"x", "x", "x", "x"};
    find_rout_vbles(sim(), row);
    EXPECT_EQ(sim().statement.router_vbles, (std::array<std::string, 4>{"a", "", "c", ""}));
}

TEST_F(ConfigTextTest, AStatementsEditsWaitInMemoryUntilWrittenOrTakenBack) {
    const auto candidate = sim().file(kCandidateText);
    const auto twin = sim().file(kScratchText);
    {
        // Inside a StatementEdits scope the edits stay in memory. Leaving the scope without
        // save_candidate_text takes them back, while saving writes only the last value to both
        // files.
        StatementEdits edits(sim());
        config_modify(sim(), vars("hostname"), "system", "X");
        config_modify(sim(), vars("speed"), "interfaces ge-0/0/1", "10m");
        // The statement's readers see its edits; the files wait.
        EXPECT_EQ(show_search_rvble(sim(), "hostname", "system"), "X");
        EXPECT_EQ(read_lines(candidate), kText);
    }
    // Refused: taken back.
    EXPECT_EQ(candidate_lines(sim()), kText);
    EXPECT_EQ(read_lines(candidate), kText);
    EXPECT_EQ(read_lines(twin), kText);
    {
        StatementEdits edits(sim());
        config_modify(sim(), vars("hostname"), "system", "X");
        config_modify(sim(), vars("hostname"), "system", "Y");
        save_candidate_text(sim());  // accepted
    }
    auto expected = kText;
    expected[2] = "          hostname = Y";
    EXPECT_EQ(candidate_lines(sim()), expected);
    EXPECT_EQ(read_lines(candidate), expected);
    EXPECT_EQ(read_lines(twin), expected);
}

TEST_F(ConfigTextTest, TheFilesAreReplacedOnlyWhenTheirBytesChange) {
    const auto candidate = sim().file(kCandidateText);
    config_modify(sim(), vars("hostname"), "system", "X");
    // identity_or_changed gives an identity that changes when the file is replaced. Writes that
    // keep the bytes keep the identity, but going back to R1 changes it even though the text ends
    // where it began.
    const FileIdentity written = identity_or_changed(candidate);
    config_modify(sim(), vars("hostname"), "system", "X");
    config_modify(sim(), vars("domain-name"), "system", "unassigned");
    EXPECT_EQ(identity_or_changed(candidate), written);
    config_modify(sim(), vars("hostname"), "system", "R1");
    EXPECT_NE(identity_or_changed(candidate), written);
    EXPECT_EQ(read_lines(candidate), kText);
    EXPECT_EQ(read_lines(sim().file(kScratchText)), kText);
}

TEST_F(ConfigTextTest, AStatementWhoseEditsCancelOutReplacesNothing) {
    const auto candidate = sim().file(kCandidateText);
    const FileIdentity before = identity_or_changed(candidate);
    {
        StatementEdits edits(sim());
        config_modify(sim(), vars("hostname"), "system", "X");
        config_modify(sim(), vars("hostname"), "system", "R1");
        save_candidate_text(sim());
    }
    // X followed by R1 ends on the same bytes, so this save replaces nothing.
    EXPECT_EQ(identity_or_changed(candidate), before);
    // A text read with other line ends is written again at its next edit,
    // even one that ends where it began.
    std::string lf;
    for (const std::string& l : kText) lf += l + "\n";
    // Rewritten with bare LF line ends; the next save must write CRLF, and the twin must match the
    // candidate.
    ASSERT_TRUE(write_text(candidate, lf));
    {
        StatementEdits edits(sim());
        config_modify(sim(), vars("hostname"), "system", "X");
        config_modify(sim(), vars("hostname"), "system", "R1");
        save_candidate_text(sim());
    }
    EXPECT_EQ(read_text(candidate), read_text(sim().file(kScratchText)));
    EXPECT_NE(read_text(candidate).find("hostname = R1\r\n"), std::string::npos);
}

TEST_F(ConfigTextTest, AFailedWriteLeavesBothFilesAsTheyWere) {
    // The twin lands first, then the text: either rename failing leaves both
    // holding the old text, and the statement's edits are taken back.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        {
            StatementEdits edits(sim());
            config_modify(sim(), vars("hostname"), "system", "X");
            // Fault 1 fails the twin's rename and fault 2 the text's; the second field, false
            // here, lets the writer go on writing.
            set_rename_fault({failing, false});
            EXPECT_THROW(save_candidate_text(sim()), FailureError);
            set_rename_fault({});
        }
        EXPECT_EQ(read_lines(sim().file(kCandidateText)), kText);
        EXPECT_EQ(read_lines(sim().file(kScratchText)), kText);
        EXPECT_EQ(candidate_lines(sim()), kText);
        // No scratch file may be left in the program folder after either failure.
        for (const auto& e : std::filesystem::directory_iterator(sim().program_folder))
            EXPECT_FALSE(parse_scratch_name(e.path().filename().string())) << e.path();
    }
}

TEST_F(ConfigTextTest, AFailedWriteSaysWhyAndWhatItCouldNotPutBack) {
    // The twin lands, the text's rename fails; then the twin is put back,
    // unless the writer can write nothing more.
    const auto changed = std::vector<std::string>{"Begin R1", "End"};
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops);
        // The text's rename fails. When stops is true the writer can write nothing more, so the
        // twin keeps the new lines and the reason adds a cannot-put-back clause.
        set_rename_fault({2, stops});
        const Outcome<void> written = write_candidate_texts(sim(), changed);
        EXPECT_FALSE(written);
        const std::string reason = written ? "" : written.failure().reason;
        set_rename_fault({});
        const std::string io_error = std::make_error_code(std::errc::io_error).message();
        // The reason starts with the system's I/O error message.
        EXPECT_EQ(reason.rfind(io_error, 0), 0u) << reason;
        EXPECT_EQ(reason.find("cannot put back " + sim().file(kScratchText).string() + ": " +
                              io_error) != std::string::npos,
                  stops)
            << reason;
        EXPECT_EQ(read_lines(sim().file(kCandidateText)), kText);
        EXPECT_EQ(read_lines(sim().file(kScratchText)), stops ? changed : kText);
        // Restores the twin for the next pass.
        ASSERT_TRUE(write_lines(sim().file(kScratchText), kText));
    }
}

TEST_F(ConfigTextTest, ATextReplacedByAnotherWriterIsReadAgain) {
    EXPECT_EQ(show_search_rvble(sim(), "hostname", "system"), "R1");
    auto loaded = kText;
    loaded[2] = "          hostname = Loaded";
    // Another writer replaces the candidate, so the next read and edit must use its lines, not the
    // ones read before.
    ASSERT_TRUE(write_lines(sim().file(kCandidateText), loaded));
    EXPECT_EQ(show_search_rvble(sim(), "hostname", "system"), "Loaded");
    config_modify(sim(), vars("domain-name"), "system", "lab");
    loaded[3] = "          domain-name = lab";
    EXPECT_EQ(read_lines(sim().file(kCandidateText)), loaded);
}

TEST(ConfigLines, Classification) {
    EXPECT_EQ(line_kind("     Begin system"), LineKind::block);
    EXPECT_EQ(line_kind("End"), LineKind::end);
    EXPECT_EQ(line_kind("  \"a comment\""), LineKind::comment);
    EXPECT_EQ(line_kind("  speed = 10m"), LineKind::variable);
    // A lower-case begin after the '=' does not make the line a block.
    EXPECT_EQ(line_kind("  x = begin end"), LineKind::variable);
    EXPECT_EQ(variable_name("  int_status=enable"), "int_status");
    EXPECT_EQ(variable_value("  int_status=enable"), "enable");
    // The value is everything after the first '=', with blanks trimmed and a trailing ';' dropped.
    EXPECT_EQ(variable_value("  a = b = c"), "b = c");
    EXPECT_EQ(variable_value("  description = a=b"), "a=b");
    EXPECT_EQ(variable_value("  description = a=b;"), "a=b");
    EXPECT_EQ(block_words("          Begin unit 0"), "unit 0");
}

}  // namespace
}  // namespace trallis
