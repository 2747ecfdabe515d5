// The help lists and the completion of the last word against a small fixture
// grammar: list layout with exact columns, ordering, the carriage-return
// lines, the edit rules and the fixed results.
#include <gtest/gtest.h>

#include "completion/command_complete.h"
#include "completion/first_level.h"
#include "completion/help_complete.h"
#include "completion/help_middle.h"
#include "simulation/simulation.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using test::kCm;
using test::kOm;

// In the fixture grammar a bracketed header sets the device kind and mode of the rows under it,
// and indentation sets the level. Rows marked "next" have children. The tests show that a row
// marked "leaf" is hidden under edit. The "deep" chain reaches l10 at level 10, the deepest level,
// so the tests can probe what happens at and past the last level.
const char* kGrammar = R"(
[router om]
show next : Show information
    interfaces next : All interfaces
        terse : Terse output
        extensive : Extensive output
        end_cmd : Every interface
    interface next : One interface
        <host-name> : Interface name
    port next : One port
        <host-name> : Port name
    route : Routes
shell : Start a shell
averyveryverylongcommandword : Longer than the column
[switch om]
vlans : Switch only
[router cm]
system next : System parameters
    services next : Services
        telnet : Telnet service
        end_cmd : Every service
    host-name next leaf same : Host name
        <host-name> leaf : Name
interfaces next : Configure interfaces
    <policy-name> next : Interface name
        description next leaf : Description
            <text> leaf : Text
        serial-options next : Serial options
            clock-rate leaf : Clock rate
        unit next same : Logical unit
            <logical_unit_number> next : Unit number
                family leaf : Family
deep next : Ten levels
    l2 next : 2
        l3 next : 3
            l4 next : 4
                l5 next : 5
                    l6 next : 6
                        l7 next : 7
                            l8 next : 8
                                l9 next : 9
                                    l10 : keyword at the last level
)";

// kHead opens every list, and kNone is the whole output when nothing matches.
const std::string kHead = "\r\nPossible completions:";
const std::string kNone = kHead + "\r\nCommands Not Available";

// One entry: CR LF, the word, blanks to the column, the description.
std::string entry(const std::string& word, const std::string& desc, std::size_t column = 40) {
    // Blanks fill the word out to the column. For example, "show" at column 40 gets 36 blanks. A
    // word at or past the column gets none, so "averyveryverylongcommandword" (28 letters) at
    // column 14 runs straight into its description.
    return "\r\n" + word + std::string(word.size() < column ? column - word.size() : 0, ' ') + desc;
}
std::string end_marker(const std::string& desc) {
    // "carriage return" is 15 characters, and 15 + 33 = 48, so the end marker's description stands
    // eight columns right of the usual 40.
    return "\r\ncarriage return" + std::string(33, ' ') + desc;
}
// 15 + 25 = 40, so "Press Enter" lines up with ordinary descriptions.
const std::string kCarriageReturn = "\r\ncarriage return" + std::string(25, ' ') + "Press Enter";

class HelpListsTest : public ::testing::Test {
protected:
    // Each test starts on R1 as a router in operational mode. The verb table is then replaced by
    // six verbs described as "Verb <name>" in this insertion order, and the prefix list checks
    // below rely on that stored order (set, save, show).
    void SetUp() override {
        test::load_fixture_grammar(program.db(), kGrammar);
        test::open_device(program.sim(), "R1", DeviceKind::Router, "M10i", CliMode::Operational);
        program.db().run("DELETE FROM configmode_cmds1");
        for (const char* v : {"set", "save", "show", "edit", "exit", "commit"})
            program.db().run("INSERT INTO configmode_cmds1 (command, command_desc) VALUES (?, ?)",
                             std::string(v), std::string("Verb ") + v);
    }
    Simulation& sim() { return program.sim(); }
    // The mode the lists and completions below are asked in.
    void mode(CliMode m) { mode_ = m; }
    // The same line is passed as both the banner and the typed text. The list is read back from
    // cmd_output, because the help call writes it there instead of returning it.
    std::string complete_help(const std::string& line) {
        help_CmdComplete(sim(), mode_, line, line);
        return sim().statement.cmd_output;
    }
    std::string middle_help(const std::string& line) {
        Help_CmdMiddle(sim(), mode_, line, line);
        return sim().statement.cmd_output;
    }
    test::TestProgram program;
    CliMode mode_ = CliMode::Operational;
};

// Cmd_Fill_Level1 returns its answer as a string and must never touch cmd_output. An empty word
// matches every first word, so it is ambiguous. In configuration mode the candidates are the
// verbs, not the statements.
TEST_F(HelpListsTest, FirstWordCompletion) {
    struct Case {
        CliMode mode;
        DeviceKind kind;
        std::string word;
        std::string result;
    };
    constexpr DeviceKind kRouter = DeviceKind::Router;
    constexpr DeviceKind kSwitch = DeviceKind::Switch;
    const std::vector<Case> cases = {
        {kOm, kRouter, "sho", "show"},
        {kOm, kRouter, "SHO", "show"},
        {kOm, kRouter, "sh", "Ambigiuos Command"},  // show, shell
        {kOm, kRouter, "", "Ambigiuos Command"},
        {kOm, kRouter, "x", "Command Not Found"},
        {kOm, kRouter, "vl", "Command Not Found"},  // another kind's word
        {kOm, kSwitch, "vl", "vlans"},
        {kOm, kRouter, "set", "Command Not Found"},  // a verb is no operational word
        {kOm, kRouter, "s_o", "show"},               // "_" is a wildcard of the store
        {kOm, kRouter, "sh'", "Command Not Found"},
        {kCm, kRouter, "sa", "save"},
        {kCm, kRouter, "s", "Ambigiuos Command"},
        {kCm, kRouter, "show", "show"},
        {kCm, kRouter, "sys", "Command Not Found"},  // a statement is no verb
    };
    for (const Case& c : cases) {
        mode(c.mode);
        sim().device.dev_type = c.kind;
        // The output is seeded with "kept" so that the check below catches any write by the
        // first-word completion.
        sim().statement.cmd_output = "kept";
        EXPECT_EQ(Cmd_Fill_Level1(sim(), mode_, c.word), c.result)
            << cli_mode_code(c.mode) << " [" << c.word << "]";
        EXPECT_EQ(sim().statement.cmd_output, "kept");
    }
}

// The first-level list uses a column of 14 and alphabetical order, so the 28-letter word gets no
// blanks and its description follows it directly.
TEST_F(HelpListsTest, EmptyLineListsInTheirOwnColumn) {
    mode(kOm);
    Help_CmdLinePrompt(sim(), mode_);
    EXPECT_EQ(sim().statement.cmd_output,
              kHead + entry("averyveryverylongcommandword", "Longer than the column", 14) +
                  entry("shell", "Start a shell", 14) + entry("show", "Show information", 14));

    sim().device.dev_type = DeviceKind::Pc;  // a kind without operational words
    Help_CmdLinePrompt(sim(), mode_);
    EXPECT_EQ(sim().statement.cmd_output, kNone);
}

// In the verb list a description of 92 characters stays on one line. A longer one is cut after 80
// characters and continues on one new line indented 13 blanks, so even d200 puts all 120 of its
// 'e' on that single continuation line. The list comes out alphabetical whatever the insertion
// order. "exactly14chars" fills the column of 14 exactly, so "x" follows it with no blank.
TEST_F(HelpListsTest, VerbListWrapsLongDescriptionsOnce) {
    program.db().run("DELETE FROM configmode_cmds1");
    const std::string d92(92, 'a');
    const std::string d93 = std::string(80, 'b') + std::string(13, 'c');
    const std::string d200 = std::string(80, 'd') + std::string(120, 'e');
    for (const auto& [verb, desc] : std::vector<std::pair<std::string, std::string>>{
             {"wrap93", d93}, {"exactly14chars", "x"}, {"keep92", d92}, {"long200", d200}})
        program.db().run("INSERT INTO configmode_cmds1 (command, command_desc) VALUES (?, ?)", verb,
                         desc);
    mode(kCm);
    Help_CmdLinePrompt(sim(), mode_);
    const std::string indent(13, ' ');
    EXPECT_EQ(sim().statement.cmd_output,
              kHead + "\r\nexactly14charsx" + entry("keep92", d92, 14) +
                  entry("long200", std::string(80, 'd') + "\r\n" + indent + std::string(120, 'e'), 14) +
                  entry("wrap93", std::string(80, 'b') + "\r\n" + indent + std::string(13, 'c'), 14));

    // The operational list never wraps.
    program.db().run("UPDATE commands1 SET command_desc = ? WHERE command = 'shell'", d200);
    mode(kOm);
    Help_CmdLinePrompt(sim(), mode_);
    EXPECT_NE(sim().statement.cmd_output.find(entry("shell", d200, 14)), std::string::npos);
}

// After a complete word, the children are listed sorted at column 40. A childless row gives only
// the carriage-return line. Any ambiguous, unknown or refused word gives kNone. Under edit the
// carriage-return line comes first and leaf statements drop out. The "se-" check is case-sensitive
// and needs the hyphen, so "SE-1" and "se1" get only the common children.
TEST_F(HelpListsTest, HelpAfterACompleteWord) {
    struct Case {
        CliMode mode;
        std::string line;
        std::string list;
    };
    const std::vector<Case> cases = {
        // Children sorted; the end marker where "end_cmd" sorts, its
        // description eight columns further right.
        {kOm, "show interfaces",
         kHead + end_marker("Every interface") + entry("extensive", "Extensive output") +
             entry("terse", "Terse output")},
        {kOm, "sh", kNone},  // ambiguous first word
        {kOm, "show",
         kHead + entry("interface", "One interface") + entry("interfaces", "All interfaces") +
             entry("port", "One port") + entry("route", "Routes")},
        {kOm, "show route", kHead + kCarriageReturn},
        {kOm, "shell", kHead + kCarriageReturn},           // level 1 without children
        {kOm, "show interfaces terse x", kNone},           // words after a childless row
        {kOm, "show inter", kNone},                        // ambiguous
        {kOm, "show port eth0", kHead + kCarriageReturn},  // under a value
        {kOm, "show port a-very-long-name", kNone},        // refused value
        {kCm, "set shell", kNone},                         // operational word in cm
        {kCm, "set system",
         kHead + entry("host-name", "Host name") + entry("services", "Services")},
        // edit: the carriage-return line first, no leaf statements.
        {kCm, "edit system", kHead + kCarriageReturn + entry("services", "Services")},
        {kCm, "edit system host-name", kNone},
        {kCm, "edit system host-name abc", kNone},  // into a leaf
        {kCm, "ed system",                          // an abbreviated verb is no edit
         kHead + entry("host-name", "Host name") + entry("services", "Services")},
        {kCm, "set system services",
         kHead + end_marker("Every service") + entry("telnet", "Telnet service")},
        // Under a value at level 2 only "se-" values offer the blocks of their own.
        {kCm, "set interfaces ge-1",
         kHead + entry("description", "Description") + entry("unit", "Logical unit")},
        {kCm, "set interfaces se-1",
         kHead + entry("description", "Description") + entry("serial-options", "Serial options") +
             entry("unit", "Logical unit")},
        {kCm, "set interfaces SE-1",
         kHead + entry("description", "Description") + entry("unit", "Logical unit")},
        {kCm, "set interfaces se1",
         kHead + entry("description", "Description") + entry("unit", "Logical unit")},
        {kCm, "edit interfaces se-1",
         kHead + kCarriageReturn + entry("serial-options", "Serial options") +
             entry("unit", "Logical unit")},
        {kCm, "set interfaces se-1 unit 5", kHead + entry("family", "Family")},
        // The last level: a keyword there ends the statement.
        {kCm, "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10", kHead + kCarriageReturn},
        {kCm, "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10 more", kHead + kCarriageReturn},
    };
    // Each case sets the mode first, because complete_help asks in mode_.
    for (const Case& c : cases) {
        mode(c.mode);
        EXPECT_EQ(complete_help(c.line), c.list) << cli_mode_code(c.mode) << " [" << c.line << "]";
    }
}

// Complete help after the first word lists the top-level statements for any verb prefix. Help
// directly inside the word instead lists the matching verbs and sets conf_prefix_help.
TEST_F(HelpListsTest, ConfigurationFirstWord) {
    mode(kCm);
    // The verb alone (or any beginning of a verb): the top of the hierarchy.
    EXPECT_EQ(complete_help("set"), kHead + entry("deep", "Ten levels") +
                                        entry("interfaces", "Configure interfaces") +
                                        entry("system", "System parameters"));
    EXPECT_EQ(complete_help("s"), complete_help("set"));
    EXPECT_FALSE(sim().statement.conf_prefix_help);
    EXPECT_EQ(complete_help("xyz"), kNone);
    // Below the top the path replaces that list.
    help_CmdComplete(sim(), mode_, "set system", "set");
    EXPECT_EQ(sim().statement.cmd_output,
              kHead + entry("host-name", "Host name") + entry("services", "Services"));

    // Directly after the word: the verbs that begin with it, in stored order.
    EXPECT_EQ(middle_help("s"),
              kHead + entry("set", "Verb set") + entry("save", "Verb save") + entry("show", "Verb show"));
    EXPECT_TRUE(sim().statement.conf_prefix_help);
    // Verb matching ignores case, so "SHOW" still finds show.
    EXPECT_EQ(middle_help("SHOW"), kHead + entry("show", "Verb show"));
    EXPECT_EQ(middle_help("q"), kNone);
}

// Help inside a word lists the rows that begin with the last word in the grammar's stored order,
// unsorted. end_cmd is matched by its stored word, so "e" and "end" bring up the end marker. After
// a value, the row's placeholder is listed. The edit rule is case-sensitive: "Edit" is not edit,
// so the leaf shows again.
TEST_F(HelpListsTest, HelpInsideAWord) {
    struct Case {
        CliMode mode;
        std::string line;
        std::string list;
    };
    const std::vector<Case> cases = {
        {kOm, "sh", kHead + entry("show", "Show information") + entry("shell", "Start a shell")},
        {kOm, "show", kHead + entry("show", "Show information")},
        // In the grammar's own order.
        {kOm, "show interface",
         kHead + entry("interfaces", "All interfaces") + entry("interface", "One interface")},
        {kOm, "show interfaces e",
         kHead + entry("extensive", "Extensive output") + end_marker("Every interface")},
        {kOm, "show interfaces end", kHead + end_marker("Every interface")},
        {kOm, "show port eth0", kHead + entry("<host-name>", "Port name")},
        {kOm, "show port a-very-long-name", kNone},
        {kOm, "show route x", kNone},
        {kOm, "sh route", kNone},  // ambiguous earlier word
        {kOm, "x", kNone},
        {kCm, "set system h", kHead + entry("host-name", "Host name")},
        {kCm, "edit system h", kNone},            // a leaf statement under edit
        {kCm, "edit system host-name a", kNone},  // below a leaf under edit
        {kCm, "set system host-name a", kHead + entry("<host-name>", "Name")},
        {kCm, "Edit system h", kHead + entry("host-name", "Host name")},
        {kCm, "set interfaces abc", kHead + entry("<policy-name>", "Interface name")},
        // A value does not stop edit; the leaf below it is still hidden.
        {kCm, "edit interfaces abc d", kNone},
        {kCm, "edit interfaces abc u", kHead + entry("unit", "Logical unit")},
        {kCm, "set deep l2 l3 l4 l5 l6 l7 l8 l9 l",
         kHead + entry("l10", "keyword at the last level")},
        {kCm, "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10 l", kNone},
    };
    // Each case uses its own mode, because middle_help reads mode_.
    for (const Case& c : cases) {
        mode(c.mode);
        EXPECT_EQ(middle_help(c.line), c.list) << cli_mode_code(c.mode) << " [" << c.line << "]";
    }
}

// command_complete returns one of four things: the completed keyword, an error text, "Identifier"
// for an accepted value, or "" for a level-1 row without children. The expected cmd_output is
// checked exactly for each case. It stays unchanged for one-word lines and some early failures, is
// cleared by some walks, and in some cases ends up holding an error text even when the returned
// result is a word.
TEST_F(HelpListsTest, CompletionOfTheLastWord) {
    struct Case {
        CliMode mode;
        std::string banner;
        std::string typed;  // "" = same as banner
        std::string result;
        std::string output;  // cmd_output afterwards ("-" = unchanged)
    };
    const std::vector<Case> cases = {
        {kOm, "sho", "", "show", "-"},
        {kOm, "sh", "", "Ambigiuos Command", "-"},
        {kOm, "sh-x", "", "Command Not Found", "-"},  // not letters and digits
        {kOm, "show int", "", "Ambigiuos Command", "-"},
        {kOm, "show interfaces t", "", "terse", ""},
        {kOm, "show interfaces TE", "", "terse", ""},
        // Completion never produces the end marker.
        {kOm, "show interfaces e", "", "extensive", ""},
        {kOm, "show interfaces en", "", "Command Not Found", ""},
        {kOm, "show interfaces terse", "", "terse", ""},
        {kOm, "show port eth0", "", "Identifier", ""},
        {kOm, "show port <h", "", "<host-name>", ""},
        {kOm, "show port a-very-long-name", "", "Command Not Found", ""},
        {kOm, "show inter t", "", "Command Not Found", "Ambigiuos Command"},
        {kOm, "sh interfaces", "", "Ambigiuos Command", "-"},
        {kOm, "x interfaces", "", "Command Not Found", "-"},
        {kOm, "shell x", "", "", "-"},  // level-1 row without children
        {kOm, "show route x", "", "Command Not Found", ""},
        {kOm, "show port eth0 x", "", "Command Not Found", "Command Not Found"},
        {kCm, "set system host", "", "host-name", "-"},
        {kCm, "edit system host", "", "Command Not Found", "-"},
        {kCm, "ed system host", "", "host-name", "-"},
        {kCm, "set interfaces abc", "", "Identifier", "-"},
        // The deepest walked word was a value.
        {kCm, "set interfaces abc u", "", "unit", "Command Not Found"},
        {kCm, "set interfaces abc unit 7 f", "", "family", "Command Not Found"},
        {kCm, "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10", "", "l10", ""},
        {kCm, "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10 l11", "", "Command Not Found", ""},
        // The edit path spliced in: the first typed word counts from level 2.
        {kCm, "set system serv", "set serv", "services", "-"},
        {kCm, "set [ a b ]", "", "Command Not Found", "-"},
    };
    for (const Case& c : cases) {
        mode(c.mode);
        // The seed shows whether a "-" case left cmd_output alone.
        sim().statement.cmd_output = "before";
        const std::string typed = c.typed.empty() ? c.banner : c.typed;
        EXPECT_EQ(command_complete(sim(), mode_, c.banner, typed), c.result)
            << cli_mode_code(c.mode) << " [" << c.banner << "]";
        EXPECT_EQ(sim().statement.cmd_output, c.output == "-" ? "before" : c.output)
            << cli_mode_code(c.mode) << " [" << c.banner << "]";
    }
}

// cmd_words has ten slots, with slot i for the word at level i+1 after the verb. For "set
// interfaces abc unit 7 f", slot 0 is "interfaces", slot 1 stays empty for the value "abc", slot 2
// is "unit", slot 3 stays empty for "7", and "f", the last word, writes nothing.
TEST_F(HelpListsTest, CompletionFillsTheWordSlots) {
    mode(kCm);
    command_complete(sim(), mode_, "set interfaces abc unit 7 f", "set interfaces abc unit 7 f");
    // Keywords as stored; a value leaves its slot empty; the last word writes none.
    const std::array<std::string, 10> expected = {"interfaces", "", "unit", "", "", "", "", "", "", ""};
    EXPECT_EQ(sim().statement.cmd_words, expected);

    mode(kOm);
    command_complete(sim(), mode_, "sho", "sho");
    EXPECT_EQ(sim().statement.cmd_words[0], "");  // a lone word goes to the first-word completion
    command_complete(sim(), mode_, "show i", "show i");
    EXPECT_EQ(sim().statement.cmd_words[0], "show");
}

// The doubled quote in the UPDATE is SQL escaping, so the stored level-3 word becomes tel'net. A
// quote inside a typed word then completes against it like any other character.
TEST_F(HelpListsTest, ApostrophesAreCharactersOfTheWord) {
    mode(kCm);
    // A quote never breaks a lookup; such a word matches no keyword.
    EXPECT_EQ(command_complete(sim(), mode_, "set sys'tem h", "set sys'tem h"),
              "Command Not Found");
    EXPECT_EQ(complete_help("set sys'tem"), kNone);
    EXPECT_EQ(middle_help("set system '"), kNone);
    program.db().run("UPDATE commands3 SET command = 'tel''net' WHERE command = 'telnet'");
    const std::string typed = "set system services tel'";
    EXPECT_EQ(command_complete(sim(), mode_, typed, typed), "tel'net");
}

}  // namespace
}  // namespace trallis
