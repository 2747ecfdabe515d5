/*
 * Checks the canned-output file that answers show commands, and the dispatch that decides which
 * commands are computed instead. canned_output finds a command's blocks in the file.
 * fill_canned_line replaces $-references with values from the candidate configuration text.
 * show_cmd ties them together, also writing the last-output file and reporting a file it cannot
 * read or write.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "show_output/canned_outputs.h"
#include "show_output/show_dispatch.h"
#include "show_fixture.h"

namespace trallis {
namespace {

class CannedOutputs : public test::ShowFixture, public ::testing::Test {
protected:
    // Replaces the canned file's whole content; the test stops if the write fails.
    void canned(const std::string& content) {
        ASSERT_TRUE(write_text(sim().file(kCannedOutputs), content));
    }
};

TEST_F(CannedOutputs, BlocksByHeading) {
    struct Case {
        const char* file;
        const char* command;
        const char* expected;
    } cases[] = {
        {"show x\nA\nB\n\n", "show x", "A\r\nB\r\n"},
        {"show x\nA\n\nother\nZ\n\nshow x\nC\n\n", "show x", "A\r\n\r\nC\r\n"},
        {"show x\n\nshow y\nY\n\n", "show x", ""},
        {"show y\nY\n\nshow x\nA\nB", "show x", "A\r\nB"},        // runs to the end of the file
        {"show x\nA\n\n", "show X", ""},                          // case counts
        {"show x\nshow y\n\nshow y\nB\n\n", "show y", "B\r\n"},  // a block's line is no heading
    };
    // A block starts at a line equal to the command, at the file's start or after a blank line,
    // and runs through the next blank line or to the end of the file. Its lines are joined with
    // CRLF, and several blocks for one command are joined by one more CRLF. So A then C gives A,
    // CRLF, CRLF, C, CRLF.
    for (const Case& c : cases) {
        canned(c.file);
        EXPECT_EQ(canned_output(sim(), c.command).value(), c.expected) << c.file;
    }
}

TEST_F(CannedOutputs, VariablesComeFromTheCandidateText) {
    texts({"Begin R1", "     Begin interfaces", "          Begin fxp0", "               Begin unit 0",
           "                    Begin family inet", "                         address = 10.1.1.1/24",
           "                    End", "               End", "          End", "     End",
           "     Begin system", "          hostname = core", "     End", "End"});
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"ip $interfaces fxp0 unit 0 family inet address$ up", "ip 10.1.1.1/24 up"},
        {"host $system hostname", "host core"},
        {"$system domain-name$!", "system domain-name!"},   // no such variable
        {"$interfaces fxp9 unit 0 family inet address", "interfaces fxp9 unit 0 family inet address"},
        {"no references", "no references"},
        {"a $$ b", "a  b"},
    };
    const std::vector<std::string> candidate = read_lines(sim().file("jconfig_tmp.jcf"));
    // A reference runs from $ through a closing $ or to the end of the line, and names a path of
    // nested Begin blocks whose value replaces it. When the path is not found the $ signs go and
    // the words stay, and $$ leaves nothing.
    for (const Case& c : cases) EXPECT_EQ(fill_canned_line(sim(), candidate, c.line), c.expected);
}

TEST_F(CannedOutputs, ShowOpHoldsEveryWrittenOutputButTheDirectOnes) {
    canned("show chassis pic pic-slot 0 fpc-slot 0\nA\n\n");
    show_cmd(sim(), "show chassis pic pic-slot 0 fpc-slot 0");
    EXPECT_EQ(sim().statement.cmd_output, "A\r\n");
    // The last-output file gets the output plus another CRLF.
    EXPECT_EQ(file(kLastOutput), "A\r\n\r\n");
    show_cmd(sim(), "show version");
    // show version leaves that file as it was.
    EXPECT_EQ(file(kLastOutput), "A\r\n\r\n");
    show_cmd(sim(), "show nothing-canned");
    EXPECT_EQ(sim().statement.cmd_output, "");
    // A command with no block gives an empty output, and the file then holds only a CRLF.
    EXPECT_EQ(file(kLastOutput), "\r\n");
}

TEST(ShowDispatch, ComputedOutputsByTextAndDeviceKind) {
    constexpr DeviceKind kRouter = DeviceKind::Router;
    constexpr DeviceKind kSwitch = DeviceKind::Switch;
    constexpr DeviceKind kPc = DeviceKind::Pc;
    struct Case {
        const char* text;
        DeviceKind kind;
        bool computed;
    } cases[] = {
        {"show cli", kRouter, true},
        {"show cli", kPc, false},
        {"show configuration", kSwitch, true},
        {"show configuration", kPc, false},
        {"show interfaces terse", kPc, true},
        {"show interfaces ge-0/0/0", kRouter, true},
        {"show interfaces Ethernet0", kPc, false},
        {"show vlans", kRouter, false},
        {"show vlans", kSwitch, true},
        {"show spanning-tree interface ge-0/0/1", kSwitch, true},
        {"show spanning-tree interface vlan-id 5", kSwitch, true},
        {"show spanning-tree interface vlan-id", kSwitch, true},  // a port named vlan-id
        {"show chassis pic pic-slot 3 fpc-slot 1", kPc, true},
        {"show chassis pic pic-slot 1 fpc-slot 3", kRouter, false},
    };
    // show chassis pic with pic-slot 3 and fpc-slot 1 is computed even for a PC, while the swapped
    // slot pair is not, even on a router. show vlans is computed only for a switch, and show cli
    // and show configuration are not computed for a PC.
    for (const Case& c : cases)
        EXPECT_EQ(answered_by_computed_output(c.text, c.kind), c.computed)
            << c.text << " " << stored_device_kind(c.kind);
}

TEST_F(CannedOutputs, FileFailuresAreReported) {
    std::filesystem::remove(sim().file(kCannedOutputs));
    show_cmd(sim(), "show chassis pic pic-slot 0 fpc-slot 0");
    // With the canned file gone, the output is the missing-file message.
    EXPECT_EQ(sim().statement.cmd_output, kCannedFileMissing);

    // A directory at the last-output path makes writing it fail. The computed terse table is still
    // produced, and the failure message is appended at its end.
    std::filesystem::create_directory(sim().file(kLastOutput));
    show_cmd(sim(), "show interfaces terse");
    EXPECT_NE(sim().statement.cmd_output.find("interface    Admin"), std::string::npos);
    EXPECT_EQ(sim().statement.cmd_output.substr(sim().statement.cmd_output.size() - std::string(kLastOutputUnwritable).size()),
              kLastOutputUnwritable);
}

}  // namespace
}  // namespace trallis
