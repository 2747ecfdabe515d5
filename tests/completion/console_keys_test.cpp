// ?, Tab and Space typed at the console, as transcripts: the keys after the
// first prompt and the console text they leave, against a small fixture
// grammar so that every column can be checked exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/simulator_session.h"
#include "completion/completion_key.h"
#include "simulation/error_boundary.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

const char* kGrammar = R"(
[router om]
configure : Enter configuration mode
show next : Show information
    interfaces next : All interfaces
        terse : Terse output
        extensive : Extensive output
    interface next : One interface
        <host-name> : Interface name
    port next : One port
        <host-name> : Port name
    route : Routes
shell : Start a shell
[router cm]
system next : System parameters
    services next : Services
        telnet : Telnet service
    host-name next leaf same : Host name
        <host-name> leaf vars=hostname : Name
interfaces next : Configure interfaces
    <interface-name> next : Interface name
        description next leaf : Description
            <text> leaf vars=description : Text
)";

struct BeepCounter : SimulationObserver {
    int beeps = 0;
    void beep() override { ++beeps; }
};

class ConsoleKeysTest : public ::testing::Test {
public:
    void SetUp() override {
        test::load_fixture_grammar(program.db(), kGrammar);
        sim().observer = &counter;
        ASSERT_EQ(open_simulator(sim()), "");
        console.key_press(kKeyEnter);
        start = console.text().size();
    }
    Simulation& sim() { return program.sim(); }
    // Types the keys on a fresh prompt line and returns the text they added,
    // with LF line ends.
    std::string typed(const std::string& keys) {
        console_append(sim(), "\r\n" + sim().prompt.cli_prompt);
        const std::size_t from = console.text().size();
        console.type(keys);
        std::string out;
        for (char c : console.text().substr(from))
            if (c != '\r') out += c;
        return out;
    }

    test::TestProgram program;
    BeepCounter counter;
    Console console{program.sim()};
    std::size_t start = 0;
};

std::string entry(const std::string& word, const std::string& desc, std::size_t column = 40) {
    return word + std::string(word.size() < column ? column - word.size() : 0, ' ') + desc + "\n";
}

const std::string kVerbs =
    "annotate      Annotate the statement with a comment\n"
    "commit        Commit current set of changes\n"
    "delete        Delete a data element\n"
    "edit          Edit a sub-element\n"
    "exit          Exit from this level\n"
    "load          Load configuration from ASCII file\n"
    "quit          Quit from this level\n"
    "rename        Rename a statement\n"
    "rollback      Roll back to previous committed configuration\n"
    "run           Run an operational-mode command\n"
    "save          Save configuration to ASCII file\n"
    "set           Set a parameter\n"
    "show          Show a parameter\n"
    "top           Exit to top level of configuration\n"
    "up            Exit one level of configuration hierarchy\n";

struct Transcript {
    std::string keys;
    std::string text;  // what the keys add to the console
    int beeps = 0;
};

void check(ConsoleKeysTest& t, const std::vector<Transcript>& cases);

TEST_F(ConsoleKeysTest, OperationalMode) {
    const std::string p = "user@R1>";
    const std::string show_children = entry("interface", "One interface") +
                                      entry("interfaces", "All interfaces") + entry("port", "One port") +
                                      entry("route", "Routes");
    check(*this, {
        // Empty line: the first words in their own column; the bare prompt again.
        {"?", "\n\nPossible completions:\n" + entry("configure", "Enter configuration mode", 14) +
                  entry("shell", "Start a shell", 14) + entry("show", "Show information", 14) + p},
        // Inside a word: the candidates in the grammar's order; the line as typed.
        {"sh?", "sh\n\nPossible completions:\n" + entry("show", "Show information") +
                    entry("shell", "Start a shell") + p + "sh"},
        // After a blank: the children, sorted; the line again with its blank.
        {"show ?", "show \n\nPossible completions:\n" + show_children + p + "show "},
        // Space completes the word before the `?` is typed.
        {"sho ?", "show  \n\nPossible completions:\n" + show_children + p + "show "},
        {"show  interfaces   ?", "show  interfaces   \n\nPossible completions:\n" +
                                     entry("extensive", "Extensive output") +
                                     entry("terse", "Terse output") + p + "show interfaces "},
        {"show interfaces e?", "show interfaces e\n\nPossible completions:\n" +
                                   entry("extensive", "Extensive output") + p + "show interfaces e"},
        {"show route ?", "show route \n\nPossible completions:\n" +
                             entry("carriage return", "Press Enter") + p + "show route "},
        // Under a value.
        {"show port ge1 ?", "show port ge1 \n\nPossible completions:\n" +
                                entry("carriage return", "Press Enter") + p + "show port ge1 "},
        {"show port ge?", "show port ge\n\nPossible completions:\n" +
                              entry("<host-name>", "Port name") + p + "show port ge"},
        {"show port a-b ?", "show port a-b \n\nPossible completions:\nCommands Not Available\n" +
                                p + "show port a-b "},
        {"x ?", "x \n\nPossible completions:\nCommands Not Available\n" + p + "x "},
        // Tab and Space.
        {"sho\t", "show"},
        {"SHO\t", "SHOw"},
        {"sho ", "show  "},
        {"show interfaces t\t", "show interfaces terse"},
        {"show interfaces t ", "show interfaces terse  "},
        {"sh\t", "sh\n\nAmbigiuos Command\nPossible completions:\n" + entry("show", "Show information") +
                     entry("shell", "Start a shell") + p + "sh", 500},
        {"show i ", "show i\n\nAmbigiuos Command\nPossible completions:\n" +
                        entry("interfaces", "All interfaces") + entry("interface", "One interface") +
                        p + "show i", 500},
        {"show x\t", "show x\t"},                 // unknown: the Tab stays
        // A wildcard word matches without beginning the keyword: nothing is appended.
        {"show interfaces t%\t", "show interfaces t%\t"},
        {"show interfaces _e ", "show interfaces _e "},
        // A word that names the placeholder row: no placeholder text is typed.
        {"show port <\t", "show port <\t"},
        {"show interfaces\t", "show interfaces\t"},  // complete already
        {"show port ge1\t", "show port ge1\t"},  // a value: nothing to complete
        {"\t", "\t"},                             // empty line
        // A bracket opening a list is no word to complete: the blank stays.
        {"show [ ", "show [ "},
        {"show port [\t", "show port [\t"},
    });
}

TEST_F(ConsoleKeysTest, ConfigurationMode) {
    typed("configure\n");
    const std::string top = "[edit]\nuser@R1#";
    const std::string system = "[edit system]\nuser@R1#";
    auto fixed = [](const std::string& line) { return "\n\nPossible completions:\n" + line + "\n"; };
    check(*this, {
        {"?", "\n\nPossible completions:\n" + kVerbs + top},
        {"set ?", "set \n\nPossible completions:\n" + entry("interfaces", "Configure interfaces") +
                      entry("system", "System parameters") + top + "set "},
        {"s?", "s\n\nPossible completions:\n" + entry("set", "Set a parameter") +
                   entry("save", "Save configuration to ASCII file") +
                   entry("show", "Show a parameter") + top + "s"},
        {"set sys?", "set sys\n\nPossible completions:\n" + entry("system", "System parameters") +
                         top + "set sys"},
        {"edit system ?", "edit system \n\nPossible completions:\n" +
                              entry("carriage return", "Press Enter") + entry("services", "Services") +
                              top + "edit system "},
        {"set interfaces ge-0/0/0 ?", "set interfaces ge-0/0/0 \n\nPossible completions:\n" +
                                          entry("description", "Description") + top +
                                          "set interfaces ge-0/0/0 "},
        // The fixed answers.
        {"exit ?", "exit " + fixed("configuration-mode") + top + "exit "},
        {"quit ?", "quit " + fixed("configuration-mode") + top + "quit "},
        {"load ?", "load " + fixed("override") + top + "load "},
        {"save ?", "save " + fixed("<File Name>") + top + "save "},
        {"save name ?", "save name " + fixed("<Carriage Return>") + top + "save name "},
        {"commit ?", "commit " + fixed("<Carriage Return>") + top + "commit "},
        {"show ?", "show " + fixed("<Carriage Return>") + top + "show "},
        {"delete system ?", "delete system " + fixed("<Carriage Return>") + top + "delete system "},
        {"exit conf?", "exit conf" + fixed("<Carriage Return>") + top + "exit conf"},
        {"load over?", "load over" + fixed("<File Name>") + top + "load over"},
        {"load OVER x ?", "load OVER x " + fixed("Commands Not Available") + top + "load OVER x "},
        // Space completes the option word first.
        {"exit conf ?", "exit configuration-mode  " + fixed("<Carriage Return>") + top +
                            "exit configuration-mode "},
        {"x ?", "x " + fixed("Commands Not Available") + top + "x "},
        // run: the operational words.
        {"run ?", "run \n\nPossible completions:\n" + entry("configure", "Enter configuration mode", 14) +
                      entry("shell", "Start a shell", 14) + entry("show", "Show information", 14) +
                      top + "run "},
        {"run show ?", "run show \n\nPossible completions:\n" + entry("interface", "One interface") +
                           entry("interfaces", "All interfaces") + entry("port", "One port") +
                           entry("route", "Routes") + top + "run show "},
        // Tab and Space.
        {"set s\t", "set system"},
        {"exit conf\t", "exit configuration-mode"},
        {"load o ", "load override  "},
        // Only in the letter case that exit and load accept.
        {"exit CONF\t", "exit CONF\t"},
        {"load OVER ", "load OVER "},
        {"commit c\t", "commit c\t"},
        {"s\t", "s\n\nAmbigiuos Command\nPossible completions:\n" + entry("set", "Set a parameter") +
                    entry("save", "Save configuration to ASCII file") +
                    entry("show", "Show a parameter") + top + "s", 500},
        {"edit system h\t", "edit system h\t"},   // a leaf statement under edit
        {"set system h\t", "set system host-name"},
        // After run: the operational words, not the configuration statements.
        {"run sh\t", "run sh\n\nAmbigiuos Command\nPossible completions:\n" +
                         entry("show", "Show information") + entry("shell", "Start a shell") + top +
                         "run sh", 500},
        {"run sho\t", "run show"},
        {"run show interfaces t ", "run show interfaces terse  "},
        {"run s\t", "run s\n\nAmbigiuos Command\nPossible completions:\n" +
                        entry("show", "Show information") + entry("shell", "Start a shell") + top +
                        "run s", 500},
        {"run sy\t", "run sy\t"},
    });
    EXPECT_EQ(sim().prompt.cli_mode, CliMode::Configuration);

    // Below the top the path counts: the first typed word is at its level.
    typed("edit system\n");
    check(*this, {
        {"set ?", "set \n\nPossible completions:\n" + entry("host-name", "Host name") +
                      entry("services", "Services") + system + "set "},
        {"set s?", "set s\n\nPossible completions:\n" + entry("services", "Services") + system + "set s"},
        {"edit ?", "edit \n\nPossible completions:\n" + entry("services", "Services") + system + "edit "},
        {"set ser\t", "set services"},
        {"set ser ", "set services  "},
        {"edit h\t", "edit h\t"},
        {"run show interfaces t\t", "run show interfaces terse"},
        {"run show ?", "run show \n\nPossible completions:\n" + entry("interface", "One interface") +
                           entry("interfaces", "All interfaces") + entry("port", "One port") +
                           entry("route", "Routes") + system + "run show "},
    });
}

// A failure while the words after "run" are listed leaves the console in
// configuration mode: the next word completes among the configuration verbs.
TEST_F(ConsoleKeysTest, AFailedRunHelpLeavesConfigurationMode) {
    typed("configure\n");
    sim().db.exec_script("DROP TABLE commands3");
    const std::string shown = typed("run show interfaces ?");
    EXPECT_NE(shown.find(kDatabaseUnreadable), std::string::npos) << shown;
    EXPECT_EQ(sim().prompt.cli_mode, CliMode::Configuration);
    EXPECT_EQ(typed("se\t"), "set");
}

TEST_F(ConsoleKeysTest, NoLettersAfterABlank) {
    // A line that already ends in a blank (recalled or pasted) has no word
    // under the caret: Tab adds no letters there.
    const CompletionKeyOutcome tab = completion_key_outcome(sim(), kKeyTab, "sho ");
    EXPECT_EQ(tab.append, "");
    EXPECT_TRUE(tab.insert_key);
    const CompletionKeyOutcome space = completion_key_outcome(sim(), ' ', "show interfaces t\t");
    EXPECT_EQ(space.append, "");
    EXPECT_TRUE(space.insert_key);
    EXPECT_EQ(completion_key_outcome(sim(), ' ', "show interfaces t").append, "erse ");
}

void check(ConsoleKeysTest& t, const std::vector<Transcript>& cases) {
    for (const Transcript& c : cases) {
        const int before = t.counter.beeps;
        EXPECT_EQ(t.typed(c.keys), c.text) << "[" << c.keys << "]";
        EXPECT_EQ(t.counter.beeps - before, c.beeps) << "[" << c.keys << "]";
        EXPECT_EQ(t.sim().statement.cmd_output, "");
    }
}

}  // namespace
}  // namespace trallis
