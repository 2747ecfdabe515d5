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

const std::string kHead = "\r\nPossible completions:";
const std::string kNone = kHead + "\r\nCommands Not Available";

// One entry: CR LF, the word, blanks to the column, the description.
std::string entry(const std::string& word, const std::string& desc, std::size_t column = 40) {
    return "\r\n" + word + std::string(word.size() < column ? column - word.size() : 0, ' ') + desc;
}
std::string end_marker(const std::string& desc) {
    return "\r\ncarriage return" + std::string(33, ' ') + desc;
}
const std::string kCarriageReturn = "\r\ncarriage return" + std::string(25, ' ') + "Press Enter";

class HelpListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::load_fixture_grammar(program.db(), kGrammar);
        test::open_device(program.sim(), "R1", DeviceKind::Router, "M10i", "om");
        program.db().run("DELETE FROM configmode_cmds1");
        for (const char* v : {"set", "save", "show", "edit", "exit", "commit"})
            program.db().run("INSERT INTO configmode_cmds1 (command, command_desc) VALUES (?, ?)",
                             std::string(v), std::string("Verb ") + v);
    }
    Simulation& sim() { return program.sim(); }
    void mode(const std::string& m) { sim().cli_mode = m; }
    std::string complete_help(const std::string& line) {
        help_CmdComplete(sim(), line, line);
        return sim().cmd_output;
    }
    std::string middle_help(const std::string& line) {
        Help_CmdMiddle(sim(), line, line);
        return sim().cmd_output;
    }
    test::TestProgram program;
};

TEST_F(HelpListsTest, FirstWordCompletion) {
    struct Case {
        std::string mode;
        DeviceKind kind;
        std::string word;
        std::string result;
    };
    constexpr DeviceKind kRouter = DeviceKind::Router;
    constexpr DeviceKind kSwitch = DeviceKind::Switch;
    const std::vector<Case> cases = {
        {"om", kRouter, "sho", "show"},
        {"om", kRouter, "SHO", "show"},
        {"om", kRouter, "sh", "Ambigiuos Command"},     // show, shell
        {"om", kRouter, "", "Ambigiuos Command"},
        {"om", kRouter, "x", "Command Not Found"},
        {"om", kRouter, "vl", "Command Not Found"},     // another kind's word
        {"om", kSwitch, "vl", "vlans"},
        {"om", kRouter, "set", "Command Not Found"},    // a verb is no operational word
        {"om", kRouter, "s_o", "show"},                 // "_" is a wildcard of the store
        {"om", kRouter, "sh'", "Command Not Found"},
        {"cm", kRouter, "sa", "save"},
        {"cm", kRouter, "s", "Ambigiuos Command"},
        {"cm", kRouter, "show", "show"},
        {"cm", kRouter, "sys", "Command Not Found"},    // a statement is no verb
    };
    for (const Case& c : cases) {
        mode(c.mode);
        sim().dev_type = c.kind;
        sim().cmd_output = "kept";
        EXPECT_EQ(Cmd_Fill_Level1(sim(), c.word), c.result) << c.mode << " [" << c.word << "]";
        EXPECT_EQ(sim().cmd_output, "kept");
    }
}

TEST_F(HelpListsTest, EmptyLineListsInTheirOwnColumn) {
    mode("om");
    Help_CmdLinePrompt(sim());
    EXPECT_EQ(sim().cmd_output,
              kHead + entry("averyveryverylongcommandword", "Longer than the column", 14) +
                  entry("shell", "Start a shell", 14) + entry("show", "Show information", 14));

    sim().dev_type = DeviceKind::Pc;  // a kind without operational words
    Help_CmdLinePrompt(sim());
    EXPECT_EQ(sim().cmd_output, kNone);
}

TEST_F(HelpListsTest, VerbListWrapsLongDescriptionsOnce) {
    program.db().run("DELETE FROM configmode_cmds1");
    const std::string d92(92, 'a');
    const std::string d93 = std::string(80, 'b') + std::string(13, 'c');
    const std::string d200 = std::string(80, 'd') + std::string(120, 'e');
    for (const auto& [verb, desc] : std::vector<std::pair<std::string, std::string>>{
             {"wrap93", d93}, {"exactly14chars", "x"}, {"keep92", d92}, {"long200", d200}})
        program.db().run("INSERT INTO configmode_cmds1 (command, command_desc) VALUES (?, ?)", verb,
                         desc);
    mode("cm");
    Help_CmdLinePrompt(sim());
    const std::string indent(13, ' ');
    EXPECT_EQ(sim().cmd_output,
              kHead + "\r\nexactly14charsx" + entry("keep92", d92, 14) +
                  entry("long200", std::string(80, 'd') + "\r\n" + indent + std::string(120, 'e'), 14) +
                  entry("wrap93", std::string(80, 'b') + "\r\n" + indent + std::string(13, 'c'), 14));

    // The operational list never wraps.
    program.db().run("UPDATE commands1 SET command_desc = ? WHERE command = 'shell'", d200);
    mode("om");
    Help_CmdLinePrompt(sim());
    EXPECT_NE(sim().cmd_output.find(entry("shell", d200, 14)), std::string::npos);
}

TEST_F(HelpListsTest, HelpAfterACompleteWord) {
    struct Case {
        std::string mode;
        std::string line;
        std::string list;
    };
    const std::vector<Case> cases = {
        // Children sorted; the end marker where "end_cmd" sorts, its
        // description eight columns further right.
        {"om", "show interfaces",
         kHead + end_marker("Every interface") + entry("extensive", "Extensive output") +
             entry("terse", "Terse output")},
        {"om", "sh",
         kNone},  // ambiguous first word
        {"om", "show",
         kHead + entry("interface", "One interface") + entry("interfaces", "All interfaces") +
             entry("port", "One port") + entry("route", "Routes")},
        {"om", "show route", kHead + kCarriageReturn},
        {"om", "shell", kHead + kCarriageReturn},               // level 1 without children
        {"om", "show interfaces terse x", kNone},             // words after a childless row
        {"om", "show inter", kNone},                          // ambiguous
        {"om", "show port eth0", kHead + kCarriageReturn},  // under a value
        {"om", "show port a-very-long-name", kNone},     // refused value
        {"cm", "set shell", kNone},                             // operational word in cm
        {"cm", "set system",
         kHead + entry("host-name", "Host name") + entry("services", "Services")},
        // edit: the carriage-return line first, no leaf statements.
        {"cm", "edit system", kHead + kCarriageReturn + entry("services", "Services")},
        {"cm", "edit system host-name", kNone},
        {"cm", "edit system host-name abc", kNone},           // into a leaf
        {"cm", "ed system",                                   // an abbreviated verb is no edit
         kHead + entry("host-name", "Host name") + entry("services", "Services")},
        {"cm", "set system services", kHead + end_marker("Every service") +
                                          entry("telnet", "Telnet service")},
        // Under a value at level 2 only "se-" values offer the blocks of their own.
        {"cm", "set interfaces ge-1",
         kHead + entry("description", "Description") + entry("unit", "Logical unit")},
        {"cm", "set interfaces se-1",
         kHead + entry("description", "Description") + entry("serial-options", "Serial options") +
             entry("unit", "Logical unit")},
        {"cm", "set interfaces SE-1",
         kHead + entry("description", "Description") + entry("unit", "Logical unit")},
        {"cm", "set interfaces se1",
         kHead + entry("description", "Description") + entry("unit", "Logical unit")},
        {"cm", "edit interfaces se-1", kHead + kCarriageReturn +
                                           entry("serial-options", "Serial options") +
                                           entry("unit", "Logical unit")},
        {"cm", "set interfaces se-1 unit 5", kHead + entry("family", "Family")},
        // The last level: a keyword there ends the statement.
        {"cm", "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10", kHead + kCarriageReturn},
        {"cm", "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10 more", kHead + kCarriageReturn},
    };
    for (const Case& c : cases) {
        mode(c.mode);
        EXPECT_EQ(complete_help(c.line), c.list) << c.mode << " [" << c.line << "]";
    }
}

TEST_F(HelpListsTest, ConfigurationFirstWord) {
    mode("cm");
    // The verb alone (or any beginning of a verb): the top of the hierarchy.
    EXPECT_EQ(complete_help("set"), kHead + entry("deep", "Ten levels") +
                                        entry("interfaces", "Configure interfaces") +
                                        entry("system", "System parameters"));
    EXPECT_EQ(complete_help("s"), complete_help("set"));
    EXPECT_FALSE(sim().conf_prefix_help);
    EXPECT_EQ(complete_help("xyz"), kNone);
    // Below the top the path replaces that list.
    help_CmdComplete(sim(), "set system", "set");
    EXPECT_EQ(sim().cmd_output,
              kHead + entry("host-name", "Host name") + entry("services", "Services"));

    // Directly after the word: the verbs that begin with it, in stored order.
    EXPECT_EQ(middle_help("s"),
              kHead + entry("set", "Verb set") + entry("save", "Verb save") + entry("show", "Verb show"));
    EXPECT_TRUE(sim().conf_prefix_help);
    EXPECT_EQ(middle_help("SHOW"), kHead + entry("show", "Verb show"));
    EXPECT_EQ(middle_help("q"), kNone);
}

TEST_F(HelpListsTest, HelpInsideAWord) {
    struct Case {
        std::string mode;
        std::string line;
        std::string list;
    };
    const std::vector<Case> cases = {
        {"om", "sh", kHead + entry("show", "Show information") + entry("shell", "Start a shell")},
        {"om", "show", kHead + entry("show", "Show information")},
        // In the grammar's own order.
        {"om", "show interface",
         kHead + entry("interfaces", "All interfaces") + entry("interface", "One interface")},
        {"om", "show interfaces e",
         kHead + entry("extensive", "Extensive output") + end_marker("Every interface")},
        {"om", "show interfaces end", kHead + end_marker("Every interface")},
        {"om", "show port eth0", kHead + entry("<host-name>", "Port name")},
        {"om", "show port a-very-long-name", kNone},
        {"om", "show route x", kNone},
        {"om", "sh route", kNone},                    // ambiguous earlier word
        {"om", "x", kNone},
        {"cm", "set system h", kHead + entry("host-name", "Host name")},
        {"cm", "edit system h", kNone},               // a leaf statement under edit
        {"cm", "edit system host-name a", kNone},     // below a leaf under edit
        {"cm", "set system host-name a", kHead + entry("<host-name>", "Name")},
        {"cm", "Edit system h", kHead + entry("host-name", "Host name")},
        {"cm", "set interfaces abc", kHead + entry("<policy-name>", "Interface name")},
        // A value does not stop edit; the leaf below it is still hidden.
        {"cm", "edit interfaces abc d", kNone},
        {"cm", "edit interfaces abc u", kHead + entry("unit", "Logical unit")},
        {"cm", "set deep l2 l3 l4 l5 l6 l7 l8 l9 l", kHead + entry("l10", "keyword at the last level")},
        {"cm", "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10 l", kNone},
    };
    for (const Case& c : cases) {
        mode(c.mode);
        EXPECT_EQ(middle_help(c.line), c.list) << c.mode << " [" << c.line << "]";
    }
}

TEST_F(HelpListsTest, CompletionOfTheLastWord) {
    struct Case {
        std::string mode;
        std::string banner;
        std::string typed;  // "" = same as banner
        std::string result;
        std::string output;  // cmd_output afterwards ("-" = unchanged)
    };
    const std::vector<Case> cases = {
        {"om", "sho", "", "show", "-"},
        {"om", "sh", "", "Ambigiuos Command", "-"},
        {"om", "sh-x", "", "Command Not Found", "-"},       // not letters and digits
        {"om", "show int", "", "Ambigiuos Command", "-"},
        {"om", "show interfaces t", "", "terse", ""},
        {"om", "show interfaces TE", "", "terse", ""},
        // Completion never produces the end marker.
        {"om", "show interfaces e", "", "extensive", ""},
        {"om", "show interfaces en", "", "Command Not Found", ""},
        {"om", "show interfaces terse", "", "terse", ""},
        {"om", "show port eth0", "", "Identifier", ""},
        {"om", "show port <h", "", "<host-name>", ""},
        {"om", "show port a-very-long-name", "", "Command Not Found", ""},
        {"om", "show inter t", "", "Command Not Found", "Ambigiuos Command"},
        {"om", "sh interfaces", "", "Ambigiuos Command", "-"},
        {"om", "x interfaces", "", "Command Not Found", "-"},
        {"om", "shell x", "", "", "-"},                        // level-1 row without children
        {"om", "show route x", "", "Command Not Found", ""},
        {"om", "show port eth0 x", "", "Command Not Found", "Command Not Found"},
        {"cm", "set system host", "", "host-name", "-"},
        {"cm", "edit system host", "", "Command Not Found", "-"},
        {"cm", "ed system host", "", "host-name", "-"},
        {"cm", "set interfaces abc", "", "Identifier", "-"},
        // The deepest walked word was a value.
        {"cm", "set interfaces abc u", "", "unit", "Command Not Found"},
        {"cm", "set interfaces abc unit 7 f", "", "family", "Command Not Found"},
        {"cm", "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10", "", "l10", ""},
        {"cm", "set deep l2 l3 l4 l5 l6 l7 l8 l9 l10 l11", "", "Command Not Found", ""},
        // The edit path spliced in: the first typed word counts from level 2.
        {"cm", "set system serv", "set serv", "services", "-"},
        {"cm", "set [ a b ]", "", "Command Not Found", "-"},
    };
    for (const Case& c : cases) {
        mode(c.mode);
        sim().cmd_output = "before";
        const std::string typed = c.typed.empty() ? c.banner : c.typed;
        EXPECT_EQ(command_complete(sim(), c.banner, typed), c.result) << c.mode << " [" << c.banner << "]";
        EXPECT_EQ(sim().cmd_output, c.output == "-" ? "before" : c.output)
            << c.mode << " [" << c.banner << "]";
    }
}

TEST_F(HelpListsTest, CompletionFillsTheWordSlots) {
    mode("cm");
    command_complete(sim(), "set interfaces abc unit 7 f", "set interfaces abc unit 7 f");
    // Keywords as stored; a value leaves its slot empty; the last word writes none.
    const std::array<std::string, 10> expected = {"interfaces", "", "unit", "", "", "", "", "", "", ""};
    EXPECT_EQ(sim().cmd_words, expected);

    mode("om");
    command_complete(sim(), "sho", "sho");
    EXPECT_EQ(sim().cmd_words[0], "");  // a lone word goes to the first-word completion
    command_complete(sim(), "show i", "show i");
    EXPECT_EQ(sim().cmd_words[0], "show");
}

TEST_F(HelpListsTest, ApostrophesAreCharactersOfTheWord) {
    mode("cm");
    // A quote never breaks a lookup; such a word matches no keyword.
    EXPECT_EQ(command_complete(sim(), "set sys'tem h", "set sys'tem h"), "Command Not Found");
    EXPECT_EQ(complete_help("set sys'tem"), kNone);
    EXPECT_EQ(middle_help("set system '"), kNone);
    program.db().run("UPDATE commands3 SET command = 'tel''net' WHERE command = 'telnet'");
    EXPECT_EQ(command_complete(sim(), "set system services tel'", "set system services tel'"),
              "tel'net");
}

}  // namespace
}  // namespace trallis
