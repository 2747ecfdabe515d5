// The statement parser against a fixture grammar whose blocks are those of the
// default configuration text: refusals leave no trace, accepted statements
// write exactly their variable line, messages are exact.
#include <gtest/gtest.h>

#include "cli/statement_parser.h"
#include "platform/text_file.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

// The fixture grammar nests each word under the line above it by indentation. Each vars= name
// becomes the left side of the line an accepted statement writes: for example, vars=hostname gives
// "hostname = R9". The om block holds the only words OperationalLines accepts.
const char* kGrammar = R"(
[router switch cm]
system next : System parameters
    host-name next leaf same : Host name
        <host-name> leaf vars=hostname : Name
    name-server next leaf same : Name servers
        <name-server-address> next leaf vars=name-server : One server
            extra1 : One
            extra2 : Two
        <policy-names> leaf vars=name-server : Several servers
    root-authentication next : Root password
        encrypted-password next leaf same : Password
            <encrypted-password> leaf vars=encrypted-password : Password
poe next : Power over Ethernet
    interface next : Port
        all leaf : Every port
interfaces next : Interfaces
    <interface-name> next : Interface
        description next leaf same : Description
            <text> leaf vars=description : Text
        disable leaf vars=interface_status : Disable the interface
        unit next same : Logical unit
            <logical_unit_number> next : Unit number
                family next same : Protocol family
                    inet next : IPv4
                        address next leaf same : Address
                            <address> leaf vars=address : Address and prefix
snmp : Another word with s
[router switch om]
show next : Show information
    interfaces next : Interfaces
        terse : Terse
        end_cmd : carriage return
    version next : Version
        brief : Brief
)";

// Each test gets a fresh TestProgram with this grammar loaded and device R1 opened in
// configuration mode. Tests never share candidate text or prompt state.
class StatementParserTest : public ::testing::Test {
protected:
    // The two prompt fields are set first, and rebuild_prompt then joins them into cli_prompt
    // "user@R1#". The refusal and host-name tests compare against that exact string.
    void SetUp() override {
        test::load_fixture_grammar(program.db(), kGrammar);
        test::open_device(sim(), "R1", DeviceKind::Router, "M10i", CliMode::Configuration);
        sim().prompt.prompt_user_host = "user@R1";
        sim().prompt.prompt_char = "#";
        sim().prompt.rebuild_prompt();
    }
    Simulation& sim() { return program.sim(); }
    // Reads the whole simulated file, so refusal tests can compare the candidate text byte for
    // byte.
    std::string text(const char* f) { return read_text(sim().file(f)); }
    // Reads the file as lines, so the accepted-statement test can locate the single line that
    // changed.
    std::vector<std::string> lines(const char* f) { return read_lines(sim().file(f)); }
    test::TestProgram program;
};

// Every refusal must set an exact message and leave both candidate files, the host name, the
// prompt and the device list untouched.
TEST_F(StatementParserTest, RefusalsLeaveTheCandidateTextByteIdentical) {
    struct Refusal {
        std::string line;
        std::string message;
    };
    // The messages are compared verbatim, spelling included. A case that differs by one character
    // from the parser's text fails.
    const std::vector<Refusal> cases = {
        {"set nothing", "syntax error, expecting <Statement>."},
        {"set s", "Ambigiuos Command"},
        // Written at the third word, refused at the fourth.
        {"set system name-server 10.0.0.9 ext", "Ambigiuos Command"},
        {"set system host-name R9 extra", "syntax error, expecting <identifier>."},
        {"set system host-name R-9", "syntax error, expecting <identifier>."},
        {"set interfaces ge-0/0/9 description x",
         "syntax error, expecting <identifier>.or particular interface not found for this "
         "router/switch"},
        {"set interfaces ge-0/0/0 disable now", "Command Not Found"},
        {"edit system host-name R9", "Synatx error,cannot move to that hiererchy"},
        {"edit interfaces ge-0/0/0 disable", "Synatx error,cannot move to that hiererchy"},
        {"set interfaces ge-0/0/0 unit", "Incomplete Command"},
        {"set interfaces ge-0/0/0", "Incomplete Command"},
        {"edit interfaces ge-0/0/0 unit", "Incomplete Command"},
        {"set interfaces ge-0/0/0 description End", "syntax error, expecting <identifier>."},
        {"set interfaces ge-0/0/0 description say\"hi\"", "syntax error, expecting <identifier>."},
        {"set system host-name R2", "Hostname already assigned"},
        // A word that names the placeholder row is still a value to check.
        {"set system host-name <", "syntax error, expecting <identifier>."},
        {"set system host-name <host-name>", "syntax error, expecting <identifier>."},
        // A lone "[" goes, leaving an empty word.
        {"set system host-name [", "syntax error, expecting <identifier>."},
        {"set interfaces ge-0/0/0 description <te more", "syntax error, expecting <identifier>."},
    };
    // The snapshot is retaken for each case. cmd_output is preset to "old", so a refusal that
    // forgets to set its message fails the equality check below.
    for (const auto& c : cases) {
        const std::string before = text("jconfig_tmp.jcf");
        sim().statement.cmd_output = "old";
        EXPECT_FALSE(statementpath_check(sim(), c.line)) << c.line;
        EXPECT_EQ(sim().statement.cmd_output, c.message) << c.line;
        // Both files are checked against the snapshot of jconfig_tmp.jcf, so the twin must stay
        // identical to the text and not merely unchanged itself.
        EXPECT_EQ(text("jconfig_tmp.jcf"), before) << c.line;
        EXPECT_EQ(text("jconfig_tmp1.jcf"), before) << c.line;
    }
    // After "set system host-name R2" is refused, R1 keeps its name everywhere it appears.
    EXPECT_EQ(sim().device.cur_hostname, "R1");
    EXPECT_EQ(sim().prompt.cli_prompt, "user@R1#");
    EXPECT_EQ(sim().network.dev_list[0][1], "R1");
}

// An accepted statement must rewrite exactly one line of the candidate text, clear cmd_output and
// leave the twin equal to the text.
TEST_F(StatementParserTest, AcceptedStatementWritesExactlyItsLine) {
    struct Accepted {
        std::string line;
        std::size_t changed;  // position of the one changed line in R1's block
        std::string written;
    };
    const std::vector<Accepted> cases = {
        {"set system host-name R9", 3, "          hostname = R9"},
        {"set sys host-name R8", 3, "          hostname = R8"},  // a keyword typed as a prefix
        {"set interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/24", 24,
         "                         address = 10.0.0.1/24"},
        {"set interfaces ge-0/0/1 description it's", 31,
         "               description = it's"},
        {"set interfaces ge-0/0/0 disable", 13, "               interface_status = disable"},
        {"set system name-server [ ns1 ns2 ]", 5, "          name-server = [ ns1 ns2 ]"},
        {"set system name-server [ns3 ns4] [x y]", 5, "          name-server = [ns3 ns4]"},
        {"set system host-name [R7", 3, "          hostname = R7"},
        // A value that begins like its placeholder is written as typed.
        {"set interfaces ge-0/0/1 description <te", 31, "               description = <te"},
    };
    // The parser's message is printed on failure so a refused case shows why it was refused.
    for (const auto& c : cases) {
        auto before = lines("jconfig_tmp.jcf");
        ASSERT_TRUE(statementpath_check(sim(), c.line))
            << c.line << ": " << sim().statement.cmd_output;
        EXPECT_EQ(sim().statement.cmd_output, "") << c.line;
        auto after = lines("jconfig_tmp.jcf");
        // The line count must not change: an accepted statement replaces a line in place and never
        // inserts or removes one.
        ASSERT_EQ(after.size(), before.size()) << c.line;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i == c.changed) EXPECT_EQ(after[i], c.written) << c.line;
            else EXPECT_EQ(after[i], before[i]) << c.line << " line " << i;
        }
        // After each accepted statement the twin file must equal the text byte for byte.
        EXPECT_EQ(text("jconfig_tmp1.jcf"), text("jconfig_tmp.jcf")) << c.line;
    }
    // Any accepted set marks the configuration as changed.
    EXPECT_TRUE(sim().config.config_changed);
}

// cmd_words holds the full keyword even when a prefix was typed, so "int" becomes "interfaces".
// Values are stored as typed, and the slot after the last word is empty. router_vbles takes the
// vars= name of the matched leaf.
TEST_F(StatementParserTest, CmdWordsHoldKeywordsAndValues) {
    ASSERT_TRUE(statementpath_check(sim(), "set int ge-0/0/1 desc it's"));
    EXPECT_EQ(sim().statement.cmd_words[0], "interfaces");
    EXPECT_EQ(sim().statement.cmd_words[1], "ge-0/0/1");
    EXPECT_EQ(sim().statement.cmd_words[2], "description");
    EXPECT_EQ(sim().statement.cmd_words[3], "it's");
    EXPECT_EQ(sim().statement.cmd_words[4], "");
    EXPECT_EQ(sim().statement.router_vbles[0], "description");

    ASSERT_TRUE(statementpath_check(sim(), "set system name-server [ a b ]"));
    // The blanks inside a bracket group are stored as the literal SPACE marker, one per blank,
    // with the brackets removed.
    EXPECT_EQ(sim().statement.cmd_words[2], "SPACEaSPACEbSPACE");
    // The words after a group follow it after one blank.
    ASSERT_TRUE(statementpath_check(sim(), "set interfaces [ge-0/0/1] description x"));
    // A bracketed word without inner blanks is stored bare.
    EXPECT_EQ(sim().statement.cmd_words[1], "ge-0/0/1");
    EXPECT_EQ(sim().statement.cmd_words[3], "x");
}

// Renaming the device updates its host name, its entry in the device list and the prompt together.
TEST_F(StatementParserTest, HostNameChangesPromptAndDeviceList) {
    ASSERT_TRUE(statementpath_check(sim(), "set system host-name Core1"));
    EXPECT_EQ(sim().device.cur_hostname, "Core1");
    EXPECT_EQ(sim().network.dev_list[0][1], "Core1");
    EXPECT_EQ(sim().prompt.cli_prompt, "user@Core1#");
    // The device may take its own name again.
    ASSERT_TRUE(statementpath_check(sim(), "set system host-name Core1"));
    // While logged in through telnet the prompt stays.
    sim().telnet.telnet_active = true;
    // The name still changes under telnet; only the prompt rebuild is skipped, so the prompt keeps
    // the previous name.
    ASSERT_TRUE(statementpath_check(sim(), "set system host-name Core2"));
    EXPECT_EQ(sim().device.cur_hostname, "Core2");
    EXPECT_EQ(sim().prompt.cli_prompt, "user@Core1#");
}

TEST_F(StatementParserTest, AcceptedStatementRendersItsHierarchy) {
    ASSERT_TRUE(statementpath_check(sim(), "set system host-name R9"));
    // The rendering nests the variable line one level in under "system {", ends it with a
    // semicolon and closes with "}". Rendering also clears the pending flag.
    EXPECT_EQ(sim().statement.statement_text, (std::vector<std::string>{"system {", "    hostname = R9;", "}"}));
    EXPECT_FALSE(sim().statement.render_hierarchy_pending);
}

TEST_F(StatementParserTest, AnAcceptedStatementReplacesTheCandidatePairAndNothingElse) {
    // The twin and the text, each through one rename; a statement that
    // changes no byte of the text replaces nothing.
    struct Case {
        const char* line;
        int renames;
    };
    // The second R9 line writes the same bytes as the first, so it renames nothing. "set nothing"
    // is refused before any write.
    const Case cases[] = {
        {"set system host-name R9", 2},
        {"set system host-name R9", 0},
        {"set interfaces ge-0/0/1 description uplink", 2},
        {"set interfaces ge-0/0/1 unit 0 family inet address 10.0.0.1/24", 2},
        {"set nothing", 0},
    };
    for (const Case& c : cases) {
        // Called before each line so that renames_counted reports only that line's renames.
        set_rename_fault({});
        statementpath_check(sim(), c.line);
        EXPECT_EQ(renames_counted(), c.renames) << c.line;
    }
    // No statement leaves anything in config_stmt.txt.
    EXPECT_EQ(text("config_stmt.txt"), "");
}

TEST_F(StatementParserTest, OperationalLines) {
    // In operational mode only the om block is searched.
    sim().prompt.cli_mode = CliMode::Operational;
    EXPECT_TRUE(statementpath_check(sim(), "show interfaces"));   // end marker
    EXPECT_TRUE(statementpath_check(sim(), "sh int terse"));
    EXPECT_EQ(sim().statement.cmd_words[2], "terse");
    // A word with children but no end_cmd child is still accepted as a complete line.
    EXPECT_TRUE(statementpath_check(sim(), "show version"));     // children, no end marker
    // The configuration words are not visible here, so the first word already fails.
    EXPECT_FALSE(statementpath_check(sim(), "set system host-name R9"));
    EXPECT_EQ(sim().statement.cmd_output, "syntax error, expecting <Statement>.");
}

TEST_F(StatementParserTest, EditAcceptsAContainerThatSetCallsIncomplete) {
    // A container path such as an interface or system is a valid edit target, while set on the
    // same path is refused as incomplete.
    EXPECT_TRUE(statementpath_check(sim(), "edit interfaces ge-0/0/0"));
    EXPECT_TRUE(statementpath_check(sim(), "edit system"));
    EXPECT_FALSE(statementpath_check(sim(), "set system"));
    EXPECT_EQ(sim().statement.cmd_output, "Incomplete Command");
}

TEST_F(StatementParserTest, PoeLinesOnModelsWithoutPoe) {
    // The model is switched after SetUp, so the PoE check reads dev_model at call time.
    sim().device.dev_model = "EX2200-24T-4G";
    const std::string before = text("jconfig_tmp.jcf");
    EXPECT_FALSE(statementpath_check(sim(), "set poe interface all"));
    EXPECT_EQ(sim().statement.cmd_output, "POE command is not supported for this device");
    EXPECT_EQ(text("jconfig_tmp.jcf"), before);
    // The keyword the walk resolves decides, in any letters; a value holding
    // the letters is no PoE statement.
    EXPECT_FALSE(statementpath_check(sim(), "set POE interface all"));
    EXPECT_EQ(sim().statement.cmd_output, "POE command is not supported for this device");
    // "xpoex" is a host-name value, not the poe keyword, so it is accepted.
    EXPECT_TRUE(statementpath_check(sim(), "set system host-name xpoex"));
}

TEST_F(StatementParserTest, RenameAndAnnotateCheckInsteadOfWriting) {
    const std::string before = text("jconfig_tmp.jcf");
    // rename and annotate compare the typed value with the stored one instead of writing it. R1
    // matches the current host name.
    EXPECT_TRUE(statementpath_check(sim(), "rename system host-name R1"));
    // The value is compared with regard to case.
    EXPECT_FALSE(statementpath_check(sim(), "rename system host-name r1"));
    EXPECT_FALSE(statementpath_check(sim(), "rename system host-name R5"));
    EXPECT_EQ(sim().statement.cmd_output, "syntax error, expecting <identifier>.");
    // The stored description is "unassigned", so "x" does not match and the text stays unchanged.
    EXPECT_FALSE(statementpath_check(sim(), "annotate interfaces ge-0/0/0 description x"));
    EXPECT_EQ(text("jconfig_tmp.jcf"), before);
    EXPECT_TRUE(statementpath_check(sim(), "annotate interfaces ge-0/0/0 description unassigned"));
}

TEST_F(StatementParserTest, ARefusalAfterAWrittenLineRendersWithTheNextAcceptedStatement) {
    // Refused after the name-server line was rewritten: the text is restored
    // but the rendering waits for the next accepted statement.
    EXPECT_FALSE(statementpath_check(sim(), "set system name-server 10.0.0.9 ext"));
    // The name-server line was rewritten before "ext" was refused. The text was restored, but the
    // flag stays set until a later accepted statement renders.
    EXPECT_TRUE(sim().statement.render_hierarchy_pending);
    EXPECT_TRUE(statementpath_check(sim(), "edit interfaces ge-0/0/0"));
    EXPECT_FALSE(sim().statement.render_hierarchy_pending);
}

// With the table commands4 dropped, the lookup throws DatabaseError partway through a statement
// that would rewrite the name-server line. The exception still leaves both files as they were
// before the call.
TEST_F(StatementParserTest, AFailingStoreLeavesNoHalfStatement) {
    const std::string before = text("jconfig_tmp.jcf");
    program.db().run("DROP TABLE commands4");
    EXPECT_THROW(statementpath_check(sim(), "set system name-server 10.0.0.9 extra1"), DatabaseError);
    EXPECT_EQ(text("jconfig_tmp.jcf"), before);
    EXPECT_EQ(text("jconfig_tmp1.jcf"), before);
}

}  // namespace
}  // namespace trallis
