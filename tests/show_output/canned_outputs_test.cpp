#include <filesystem>

#include <gtest/gtest.h>

#include "show_output/canned_outputs.h"
#include "show_output/show_dispatch.h"
#include "show_fixture.h"

namespace trallis {
namespace {

class CannedOutputs : public test::ShowFixture, public ::testing::Test {
protected:
    void canned(const std::string& content) { write_text(sim().file(kCannedOutputs), content); }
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
    for (const Case& c : cases) EXPECT_EQ(fill_canned_line(sim(), candidate, c.line), c.expected);
}

TEST_F(CannedOutputs, ShowOpHoldsEveryWrittenOutputButTheDirectOnes) {
    canned("show chassis pic pic-slot 0 fpc-slot 0\nA\n\n");
    show_cmd(sim(), "show chassis pic pic-slot 0 fpc-slot 0");
    EXPECT_EQ(sim().cmd_output, "A\r\n");
    EXPECT_EQ(file(kLastOutput), "A\r\n\r\n");
    show_cmd(sim(), "show version");
    EXPECT_EQ(file(kLastOutput), "A\r\n\r\n");
    show_cmd(sim(), "show nothing-canned");
    EXPECT_EQ(sim().cmd_output, "");
    EXPECT_EQ(file(kLastOutput), "\r\n");
}

TEST(ShowDispatch, ComputedOutputsByTextAndDeviceKind) {
    struct Case {
        const char* text;
        int kind;
        bool computed;
    } cases[] = {
        {"show cli", 1, true},
        {"show cli", 3, false},
        {"show configuration", 2, true},
        {"show configuration", 3, false},
        {"show interfaces terse", 3, true},
        {"show interfaces ge-0/0/0", 1, true},
        {"show interfaces Ethernet0", 3, false},
        {"show vlans", 1, false},
        {"show vlans", 2, true},
        {"show spanning-tree interface ge-0/0/1", 2, true},
        {"show spanning-tree interface vlan-id 5", 2, true},
        {"show spanning-tree interface vlan-id", 2, true},  // a port named vlan-id
        {"show chassis pic pic-slot 3 fpc-slot 1", 3, true},
        {"show chassis pic pic-slot 1 fpc-slot 3", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answered_by_computed_output(c.text, c.kind), c.computed) << c.text << " " << c.kind;
}

TEST_F(CannedOutputs, FileFailuresAreReported) {
    std::filesystem::remove(sim().file(kCannedOutputs));
    show_cmd(sim(), "show chassis pic pic-slot 0 fpc-slot 0");
    EXPECT_EQ(sim().cmd_output, kCannedFileMissing);

    std::filesystem::create_directory(sim().file(kLastOutput));
    show_cmd(sim(), "show interfaces terse");
    EXPECT_NE(sim().cmd_output.find("interface    Admin"), std::string::npos);
    EXPECT_EQ(sim().cmd_output.substr(sim().cmd_output.size() - std::string(kLastOutputUnwritable).size()),
              kLastOutputUnwritable);
}

}  // namespace
}  // namespace trallis
