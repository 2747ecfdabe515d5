// The lab manual followed as a learner follows it, one test per lab, the rows
// read from the manual's own text source: the lab is loaded as Load Lab loads
// it; every line that the manual shows at a prompt is typed at that prompt,
// and the device is chosen by the manual's own reading rule: a prompt of
// another device than the one the manual was last at is reached with the
// network diagram's device pick, except after a `telnet`, whose prompts are
// typed at as they stand until the prompt of the device the telnet began on
// comes back; the answer to a question of the console is typed after it;
// every other console line of the lab is a line that the console must answer
// with, in the order shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/console.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "manual_source.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// One lab of the manual: its section's destination and title, and the
// console lines of its steps and checks in the order they stand.
struct ManualLab {
    std::string destination;
    std::string title;
    std::vector<std::string> console_lines;
};

// Test names and failure messages name the lab by its title.
void PrintTo(const ManualLab& lab, std::ostream* out) { *out << lab.title; }

fs::path manual_source_path() { return test::data_folder() / "labs" / "lab_manual.txt"; }

std::vector<ManualLab> manual_labs() {
    std::string error;
    const auto source = labdocs::read_manual_source(manual_source_path(), error);
    std::vector<ManualLab> labs;
    if (!source) return labs;  // LabManualIndex reports it
    bool in_lab = false;
    for (const labdocs::Block& b : source->blocks) {
        using Kind = labdocs::Block::Kind;
        if (b.kind == Kind::chapter) in_lab = false;
        if (b.kind == Kind::section) {
            labs.push_back(ManualLab{b.destination, b.text, {}});
            in_lab = true;
        }
        if (b.kind == Kind::console && in_lab)
            for (const std::string_view line : split(b.text, '\n'))
                labs.back().console_lines.emplace_back(line);
    }
    return labs;
}

std::string without_trailing_blanks(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return std::string(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string as_listing(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& l : lines) out << "    | " << l << "\n";
    return out.str();
}

// The learner at the console: types the manual's prompt lines and keeps the
// console's answer to the last one.
class Learner {
public:
    explicit Learner(Simulation& sim) : sim_(sim), console_(sim) {}

    // The network diagram's device pick.
    void pick(const std::string& device) {
        const ActionResult picked = session::select_device(sim_, prompts_, device);
        EXPECT_FALSE(picked.refused()) << device << ": " << picked.message;
    }

    // Types a command at the prompt and waits out a ping or telnet. A line
    // ending in "?" is help: no Enter follows, and the words before the "?"
    // stay on the line, where the next command goes on from them when it
    // starts with them (as a learner would) or is typed afresh.
    void type(const std::string& command) {
        const std::string pending = raw_typed_line(sim_);
        std::string keys = command;
        if (!pending.empty()) {
            if (command.compare(0, pending.size(), pending) == 0)
                keys = command.substr(pending.size());
            else
                for (std::size_t n = 0; n < pending.size(); ++n) console_.key_press(kKeyBackspace);
        }
        const std::string before = console_.text();
        const std::size_t cut = before.rfind(kCrLf);
        const std::size_t line_start = cut == std::string::npos ? 0 : cut + kCrLf.size();
        console_.type(keys);
        if (!command.ends_with("?")) console_.key_press(kKeyEnter);
        for (int tick = 0;
             tick < 10 && (sim_.progress.ping_running || sim_.progress.telnet_connecting); ++tick)
            console_.progress_tick();
        const std::string shown = console_.text().substr(line_start);
        answer_.clear();
        for (const std::string_view line : split_text(shown))
            answer_.push_back(without_trailing_blanks(line));
        next_ = 1;  // line 0 is the typed line itself
    }

    const std::vector<std::string>& answer() const { return answer_; }

    // The answer's line after the last line found; "" after its last line.
    std::string line_after_found() const { return next_ < answer_.size() ? answer_[next_] : ""; }

    // Whether the answer's line after the last line found is `line`.
    bool next_is(const std::string& line) {
        if (next_ >= answer_.size() || answer_[next_] != line) return false;
        ++next_;
        return true;
    }

    // Finds the line in the answer after the last line found.
    bool find(const std::string& line) {
        const auto from = answer_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, answer_.size()));
        const auto it = std::find(from, answer_.end(), line);
        if (it == answer_.end()) return false;
        next_ = static_cast<std::size_t>(it - answer_.begin()) + 1;
        return true;
    }

private:
    static std::vector<std::string_view> split_text(std::string_view text) {
        std::vector<std::string_view> lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(kCrLf, start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string_view::npos) return lines;
            start = end + kCrLf.size();
        }
    }

    Simulation& sim_;
    Console console_;
    test::ScriptedPrompts prompts_;
    std::vector<std::string> answer_;
    std::size_t next_ = 0;
};

// The manual's reading rule for the prompt lines: which device a prompt line
// stands on, and whether the learner picks it in the network diagram first.
class PromptReading {
public:
    explicit PromptReading(std::string first_device) : here_(std::move(first_device)) {}

    // The device to pick before the line, or "" when the line is typed at
    // the console's prompt as it stands. A bare prompt is the console's
    // answer and is never picked; inside a telnet nothing is picked, and
    // the telnet ends where the prompt of its first device comes back.
    std::string before(const labdocs::PromptLine& line) {
        const std::string device = device_of(line.host);
        if (telnet_from_) {
            if (device == *telnet_from_) telnet_from_.reset();
            return "";
        }
        if (line.command.empty() || device == here_) return "";
        here_ = device;
        return device;
    }

    // What the typed line changes of the reading: a telnet begins there, a
    // new host name names the same device.
    void after(const labdocs::PromptLine& line) {
        const auto words = split_at_blanks(line.command);
        if (!words.empty() && words[0] == "telnet" && !telnet_from_) telnet_from_ = here_;
        if (words.size() == 4 && words[0] == "set" && words[1] == "system" &&
            words[2] == "host-name")
            renamed_[words[3]] = device_of(line.host);
    }

private:
    std::string device_of(const std::string& host) const {
        const auto it = renamed_.find(host);
        return it == renamed_.end() ? host : it->second;
    }

    std::string here_;
    std::optional<std::string> telnet_from_;
    std::map<std::string, std::string> renamed_;  // a host name a lab gives, its device
};

// The reading rule itself, on lines like the manual's.
TEST(PromptReadingRule, AnotherDevicesPromptIsPickedButOneReachedByTelnetIsNot) {
    struct Step {
        const char* line;
        const char* picked;  // "" for none
    };
    const std::vector<std::vector<Step>> cases = {
        {{"user@R1>show version", ""}, {"user@R2>configure", "R2"}, {"user@R2#commit", ""},
         {"user@R1>ping 10.0.12.2", "R1"}},
        {{"user@R1>telnet 10.0.12.2", ""}, {"user@R2>show system users", ""},
         {"user@R2>quit", ""}, {"user@R1>", ""}, {"user@R2>show version", "R2"}},
        // A telnet that ends without a bare prompt line: the next line of
        // the first device is typed at as it stands.
        {{"user@R1>telnet 10.0.12.2", ""}, {"user@R2>quit", ""}, {"user@R1>show version", ""},
         {"user@R3>show version", "R3"}},
        // A new host name names the same device.
        {{"user@R1#set system host-name Edge1", ""}, {"user@Edge1#commit", ""},
         {"user@Edge1>show version", ""}, {"user@R2>configure", "R2"}},
        // A bare prompt is the console's answer, not a place to go.
        {{"user@R1>show version", ""}, {"user@R2>", ""}},
    };
    for (const auto& steps : cases) {
        PromptReading reading("R1");
        for (const Step& step : steps) {
            const auto line = labdocs::prompt_line(step.line);
            ASSERT_TRUE(line) << step.line;
            EXPECT_EQ(reading.before(*line), step.picked) << step.line;
            if (!line->command.empty()) reading.after(*line);
        }
    }
}

// Loads the lab titled `title` as Load Lab loads it and follows `lines`,
// console lines as the manual writes them, by the manual's reading rule.
// With `adjacent`, each line of an answer stands right after the one before
// it, the first right after the typed line: a `show` followed by the banner
// alone listed nothing.
void follow_lab(const std::string& title, const std::vector<std::string>& lines,
                bool adjacent = false) {
    ASSERT_FALSE(lines.empty()) << title << " shows no console line";
    test::TestProgram program;
    Simulation& sim = program.sim();
    ASSERT_EQ(open_simulator(sim), "");
    test::ScriptedPrompts prompts;
    const ActionResult loaded = session::load_lab(sim, prompts, title);
    ASSERT_FALSE(loaded.refused()) << title << ": " << loaded.message;

    Learner learner(sim);
    ASSERT_TRUE(sim.prompt.prompt_user_host.starts_with("user@"));
    PromptReading reading(sim.prompt.prompt_user_host.substr(5));
    std::string typed;  // the manual's last prompt line with a command
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const auto at = labdocs::prompt_line(line);
        if (at) {
            const std::string device = reading.before(*at);
            if (!device.empty()) learner.pick(device);
        }
        if (at && at->command.empty()) {
            EXPECT_EQ(sim.prompt.cli_prompt, at->prompt) << title << ": the prompt after \"" << typed << "\"";
            continue;
        }
        if (const auto reply = at ? std::nullopt : labdocs::reply_line(line)) {
            ASSERT_FALSE(typed.empty()) << title << ": \"" << line << "\" answers no typed line";
            EXPECT_TRUE(learner.find(without_trailing_blanks(reply->question)))
                << title << ": after \"" << typed << "\" the console asks no\n    | "
                << reply->question << "\nbut answers:\n" << as_listing(learner.answer());
            typed = line;
            learner.type(reply->answer);
            EXPECT_EQ(learner.answer().front(), line)
                << title << ": the console shows the answer otherwise";
            continue;
        }
        if (at) {
            ASSERT_EQ(sim.prompt.cli_prompt, at->prompt)
                << title << ": \"" << line << "\" is typed at another prompt";
            typed = line;
            learner.type(at->command);
            reading.after(*at);
            // A "?" is a key that shows the help at once; the console does
            // not print it.
            const std::string echo = at->command.ends_with("?")
                                         ? without_trailing_blanks(line.substr(0, line.size() - 1))
                                         : line;
            EXPECT_EQ(learner.answer().front(), echo)
                << title << ": the console shows the line otherwise";
            continue;
        }
        ASSERT_FALSE(typed.empty()) << title << ": \"" << line << "\" stands before any typed line";
        const bool found = adjacent ? learner.next_is(without_trailing_blanks(line))
                                    : learner.find(without_trailing_blanks(line));
        EXPECT_TRUE(found) << title << ": after \"" << typed << "\" the manual shows\n    | "
                           << line
                           << "\nwhich is not (or not in this order) in the console's answer:\n"
                           << as_listing(learner.answer());
        // A list that the console goes on with in the next line is not cut
        // after its comma.
        if (found && line.ends_with(",")) {
            EXPECT_EQ(n + 1 < lines.size() ? without_trailing_blanks(lines[n + 1]) : "",
                      learner.line_after_found())
                << title << ": the manual cuts the output after\n    | " << line;
        }
    }
}

class LabManual : public ::testing::TestWithParam<ManualLab> {};

TEST_P(LabManual, EveryStepAnswersAsTheManualShows) {
    follow_lab(GetParam().title, GetParam().console_lines);
}

INSTANTIATE_TEST_SUITE_P(Labs, LabManual, ::testing::ValuesIn(manual_labs()),
                         [](const ::testing::TestParamInfo<ManualLab>& row) {
                             return row.param.destination;
                         });

// Examples that the manual's running text gives about a lab's network,
// typed on that network as the manual's console lines are. Each row quotes
// the manual's words that it stands for, which the manual must hold.
struct ProseExample {
    const char* lab;
    const char* says;
    std::vector<std::string> lines;
    bool adjacent = false;  // as follow_lab takes it
};

TEST(LabManualProse, EveryExampleAnswersAsTheManualSays) {
    const std::vector<ProseExample> examples = {
        // The router ID is the address whose digits, without the dots, are
        // highest as text: 10.1.9.1 outranks 10.1.12.1.
        {"Lab 6: OSPF in place of static routes",
         "so R1 takes `set routing-options router-id 192.168.1.1`",
         {"user@R1>configure", "user@R1#set routing-options router-id 10.0.12.1",
          "syntax error, expecting <identifier>./router-id is not found",
          "user@R1#set routing-options router-id 192.168.1.1", "user@R1#show",
          "    router-id = 192.168.1.1;"}},
        {"Lab 8: OSPF in the backbone area",
         "it refuses `set routing-options router-id 10.1.12.1`, the higher number, and takes "
         "`set routing-options router-id 10.1.9.1`; and once that address is committed and OSPF "
         "runs on the link between R1 and R2, R2's `show ospf neighbor` shows R1 with the ID "
         "10.1.9.1.",
         {"user@R1>configure",
          "user@R1#set interfaces ge-0/0/1 unit 0 family inet address 10.1.9.1/24",
          "user@R1#set routing-options router-id 10.1.12.1",
          "syntax error, expecting <identifier>./router-id is not found",
          "user@R1#set routing-options router-id 10.1.9.1", "user@R1#show",
          "    router-id = 10.1.9.1;", "user@R1#set protocols ospf area 0 interface ge-0/0/0",
          "user@R1#commit", "commit complete", "user@R2>configure",
          "user@R2#set protocols ospf area 0 interface ge-0/0/0", "user@R2#commit",
          "commit complete", "user@R2#run show ospf neighbor",
          "10.1.12.1         ge-0/0/0    Full   10.1.9.1          125  37"}},
        // show version names the device, whatever its host name.
        {"Lab 2: Addresses, commit and rollback",
         "the prompt reads `user@Edge1>` and `show version` still prints `System R1`",
         {"user@R1>configure", "user@R1#set system host-name Edge1", "user@Edge1#commit",
          "commit complete", "user@Edge1#exit", "user@Edge1>", "user@Edge1>show version",
          "System R1"}},
        // Configuration-mode `show` lists the statement that last set a
        // value, on the device on screen only.
        {"Lab 2: Addresses, commit and rollback",
         "`show` in configuration mode lists only the statement that last set a value on the "
         "device on screen",
         {"user@R1>configure",
          "user@R1#set interfaces ge-0/0/1 unit 0 family inet address 10.0.12.1/24",
          "user@R1#set interfaces ge-0/0/1 description to-R2", "user@R1#show", "interfaces {",
          "    ge-0/0/1 {", "        description = to-R2;", "    }", "}", "[edit]", "user@R1#exit",
          "user@R2>configure", "user@R2#show", "[edit]", "user@R2#exit", "user@R1>configure",
          "user@R1#show", "[edit]"},
         true},
        {"Lab 10: Internal and external BGP",
         "A statement under `protocols`, `policy-options`, `vlans` or `poe`, which adds a group, "
         "an area, an OSPF or RIP interface, a policy term or a VLAN, or sets a BGP, "
         "spanning-tree, VSTP or PoE value, leaves the listing as it was.",
         {"user@R1>configure", "user@R1#set routing-options autonomous-system 65001",
          "user@R1#set protocols bgp group IBGP neighbor 10.1.12.2",
          "user@R1#set protocols bgp group IBGP type internal",
          "user@R1#set protocols bgp group IBGP peer-as 65001",
          "user@R1#set protocols ospf area 0 interface ge-0/0/0",
          "user@R1#set policy-options policy-statement P term T then accept", "user@R1#show",
          "routing-options {", "    autonomous-system = 65001;", "}", "[edit]"},
         true},
        {"Lab 14: Spanning tree on a ring",
         "a port's VLAN or port mode",
         {"user@SW2>configure",
          "user@SW2#set protocols stp bridge-priority 4096",
          "user@SW2#show",
          "[edit]",
          "user@SW2#set vlans V10 vlan-id 10",
          "user@SW2#set poe interface ge-0/0/2 priority high",
          "user@SW2#show",
          "[edit]",
          "user@SW2#set interfaces ge-0/0/4 unit 0 family ethernet-switching vlan members V10",
          "user@SW2#show",
          "interfaces {",
          "    ge-0/0/4 {",
          "        unit 0 {",
          "            family ethernet-switching {",
          "                vlan {",
          "                    members = V10;",
          "                }",
          "            }",
          "        }",
          "    }",
          "}",
          "[edit]"},
         true},
        // A statement refused once its walk was done leaves the listing as it
        // was, and the next one accepted lists the blocks it passes through,
        // also when it sets no value; `show`, `commit` and `rollback` in
        // between change nothing of that.
        {"Lab 2: Addresses, commit and rollback",
         "A statement that the console refuses once it has read it whole, such as a host name "
         "that another device has (`Hostname already assigned`)",
         {"user@R1>configure",
          "user@R1#set interfaces ge-0/0/1 description to-R2",
          "user@R1#set protocols ospf area 0 interface ge-0/0/0",
          "user@R1#set system host-name R2",
          "Hostname already assigned",
          "[edit]",
          "user@R1#show",
          "interfaces {",
          "    ge-0/0/1 {",
          "        description = to-R2;",
          "    }",
          "}",
          "[edit]",
          "user@R1#set protocols ospf area 0 interface ge-0/0/1",
          "[edit]",
          "user@R1#show",
          "protocols {",
          "    ospf;",
          "}",
          "[edit]"},
         true},
        {"Lab 2: Addresses, commit and rollback",
         "or an address that another interface has (`This Address has already been "
         "assigned,please Choose another address`), changes no value and leaves the listing as it "
         "was, but then the next statement that the console accepts, with `show`, `commit`, "
         "`rollback`, `load override` or `delete` typed in between or not, can replace the "
         "listing with the blocks that it passes through, even when it sets no value: typed right "
         "after the refusal, `set protocols ospf area 0 interface ge-0/0/1` makes `show` list "
         "`protocols { ospf; }`, and `edit interfaces ge-0/0/0` and then `top` make it list "
         "`interfaces { interfaces; }`.",
         {"user@R1>configure",
          "user@R1#set interfaces ge-0/0/1 unit 0 family inet address 10.0.12.1/24",
          "user@R1#set interfaces ge-0/0/0 unit 0 family inet address 10.0.12.1/24",
          "This Address has already been assigned,please Choose another address",
          "[edit]",
          "user@R1#commit",
          "commit complete",
          "[edit]",
          "user@R1#rollback",
          "rollback complete",
          "[edit]",
          "user@R1#edit interfaces ge-0/0/0",
          "[edit interfaces ge-0/0/0]",
          "user@R1#top",
          "[edit]",
          "user@R1#show",
          "interfaces {",
          "    interfaces;",
          "}",
          "[edit]"},
         true},
        // A new lab lists nothing until a statement sets a value, or follows
        // a refused one.
        {"Lab 1: The command line",
         "`show` in configuration mode lists nothing until a statement of yours in the new lab "
         "sets a value, or follows one that the console refused (Lab 2).",
         {"user@R1>configure", "user@R1#show", "[edit]",
          "user@R1#set protocols ospf area 0 interface ge-0/0/0", "[edit]", "user@R1#show",
          "[edit]", "user@R1#set system host-name R2", "Hostname already assigned", "[edit]",
          "user@R1#set protocols ospf area 0 interface ge-0/0/1", "[edit]", "user@R1#show",
          "protocols {", "    ospf;", "}", "[edit]"},
         true},
        // The Show Commands chapter says what Lab 2 says.
        {"Lab 7: Reading the show commands",
         "(in this simulator only the statement that last set a value on the device on screen, "
         "or, after a statement that the console refused, the blocks that the next statement "
         "passes through, Lab 2)",
         {"user@R1>configure", "user@R1#set interfaces ge-0/0/0 description LAN", "user@R1#show",
          "interfaces {", "    ge-0/0/0 {", "        description = LAN;", "    }", "}", "[edit]",
          "user@R1#exit", "user@R2>configure", "user@R2#show", "[edit]"},
         true},
        {"Lab 7: Reading the show commands",
         "or, after a statement that the console refused, the blocks that the next statement "
         "passes through",
         {"user@R1>configure", "user@R1#set interfaces ge-0/0/0 description LAN",
          "user@R1#set system host-name R2", "Hostname already assigned", "[edit]",
          "user@R1#set protocols ospf area 0 interface ge-0/0/0", "[edit]", "user@R1#show",
          "protocols {", "    ospf;", "}", "[edit]"},
         true},
    };
    const std::string manual = read_text(manual_source_path());
    ASSERT_FALSE(manual.empty());
    for (const ProseExample& example : examples) {
        SCOPED_TRACE(example.says);
        EXPECT_NE(manual.find(example.says), std::string::npos) << "the manual does not say so";
        follow_lab(example.lab, example.lines, example.adjacent);
    }
}

// The manual has a section for every lab of the lab tree, under the lab's
// title and named destination, and no other.
TEST(LabManualIndex, TheManualsLabsAreTheLabTreesLabs) {
    std::string error;
    ASSERT_TRUE(labdocs::read_manual_source(manual_source_path(), error)) << error;
    std::set<std::pair<std::string, std::string>> in_manual;
    for (const ManualLab& lab : manual_labs()) in_manual.emplace(lab.destination, lab.title);

    const auto index = read_lines(test::built_program_folder() / std::string(kLabManualIndex));
    std::set<std::pair<std::string, std::string>> in_tree;
    for (const LabSection& section : read_lab_tree(index))
        for (const std::string& lab : section.labs) in_tree.emplace(topic_destination(index, lab), lab);
    EXPECT_FALSE(in_tree.empty());
    EXPECT_EQ(in_manual, in_tree);
}

}  // namespace
}  // namespace trallis
