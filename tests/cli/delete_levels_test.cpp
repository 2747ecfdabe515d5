// `delete` on every level that `edit` reaches, on a device of each kind of
// the shipped labs: statements set under the level, committed, deleted (the
// verb shortened) and committed again leave the device as the level's delete
// alone left it. And a load is a new start for `rollback`: load A, commit,
// load B, rollback, commit gives what load B alone gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "platform/text_util.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// ---- the levels of the grammar ---------------------------------------------

// A configuration statement word of the shipped grammar, with the kinds of
// device that have it.
struct GrammarNode {
    std::string word;
    bool next = false;  // has words below it
    bool leaf = false;  // a statement may end on it: `edit` cannot
    bool same = false;  // a container of named entries: `edit` goes on to the name
    std::set<std::string> kinds;
    std::vector<GrammarNode> children;
};

std::set<std::string> kinds_of(const std::string& list) {
    std::set<std::string> out;
    for (const auto& k : split(list, ',')) out.insert(std::string(k));
    return out;
}

// The configuration-mode trees of one grammar file (none for an
// operational-mode file).
std::vector<GrammarNode> read_grammar_file(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::set<std::string> file_kinds;
    bool configuration = false;
    std::vector<GrammarNode> roots;
    std::vector<GrammarNode*> open;  // by depth
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            for (const auto& w : words_of(line.substr(1, line.find(']') - 1))) {
                if (w == "cm")
                    configuration = true;
                else if (w != "om")
                    file_kinds.insert(w);
            }
            continue;
        }
        if (!configuration) return {};
        const std::size_t depth = line.find_first_not_of(' ') / 4;
        const std::string head = line.substr(0, line.find(" : "));
        const auto words = words_of(head);
        GrammarNode node;
        node.word = words[0];
        node.kinds = depth == 0 ? file_kinds : open[depth - 1]->kinds;
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "next") node.next = true;
            if (words[i] == "leaf") node.leaf = true;
            if (words[i] == "same") node.same = true;
            if (words[i].starts_with("kinds=")) {
                std::set<std::string> own = kinds_of(words[i].substr(6));
                std::erase_if(node.kinds, [&](const std::string& k) { return !own.count(k); });
            }
        }
        std::vector<GrammarNode>& siblings = depth == 0 ? roots : open[depth - 1]->children;
        siblings.push_back(std::move(node));
        open.resize(depth + 1);
        open[depth] = &siblings.back();
    }
    return roots;
}

// The levels that `edit` reaches on a device of `kind`: every word with words
// below it that is neither a leaf nor a container of named entries, its
// placeholders filled from `values`. A placeholder without a value fails the
// test, so that a new level of the grammar cannot go untried.
void collect_levels(const GrammarNode& node, const std::string& kind,
                    const std::map<std::string, std::string>& values, std::string path,
                    std::vector<std::string>& levels) {
    if (!node.kinds.count(kind) || !node.next) return;
    std::string word = node.word;
    if (word.starts_with("<")) {
        const auto it = values.find(word);
        if (it == values.end()) {
            ADD_FAILURE() << "no value for " << word << " after \"" << path << "\" on a " << kind;
            return;
        }
        word = it->second;
    }
    path = path.empty() ? word : path + " " + word;
    if (!node.leaf && !node.same) levels.push_back(path);
    if (node.leaf) return;
    for (const GrammarNode& child : node.children)
        collect_levels(child, kind, values, path, levels);
}

std::vector<std::string> grammar_levels(const std::string& kind,
                                        const std::map<std::string, std::string>& values) {
    std::vector<std::string> levels;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(test::data_folder() / "grammar"))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        for (const GrammarNode& root : read_grammar_file(file))
            collect_levels(root, kind, values, "", levels);
    return levels;
}

// ---- the devices -----------------------------------------------------------

struct DeviceCase {
    const char* name;  // the test's name
    const char* lab;
    const char* device;
    const char* kind;  // as the grammar names it
    // Statements typed at [edit] and committed after the lab loads: what the
    // levels' placeholders name.
    std::vector<std::string> setup;
    std::map<std::string, std::string> values;  // placeholder -> word
};

// Valid statements by kind, placeholders filled as the levels' are; each
// level sets those that lie under it.
const std::map<std::string, std::vector<std::string>>& statements() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"router",
         {"system host-name Relay",
          "system domain-name lab.test",
          "system name-server 10.9.9.9",
          "system backup-router 10.9.9.8",
          "system root-authentication encrypted-password x1y2",
          "interfaces ge-0/0/1 description uplink",
          "interfaces ge-0/0/1 disable",
          "interfaces ge-0/0/1 speed 100m",
          "interfaces ge-0/0/1 serial-options clock-rate 2.048mhz",
          "interfaces ge-0/0/1 unit 0 bandwidth 10m",
          "interfaces ge-0/0/1 unit 0 family inet address 10.77.0.1/24",
          "routing-options autonomous-system 65000",
          "routing-options static route 10.66.0.0/24 next-hop 10.77.0.2",
          "routing-options static route 10.65.0.0/24 next-hop 10.77.0.2",
          "protocols ospf area 0.0.0.7 interface ge-0/0/1",
          "protocols ospf area 0.0.0.7 interface ge-0/0/1 neighbor <nexthop_address>",
          "protocols ospf area 0.0.0.7 stub",
          "protocols rip group relg neighbor ge-0/0/1 import relp",
          "protocols rip group relg export relp",
          "protocols bgp group relg type external",
          "protocols bgp group relg neighbor <nexthop_address> peer-as 65002",
          "policy-options policy-statement relp term t1 from protocol rip",
          "policy-options policy-statement relp term t1 to protocol ospf",
          "policy-options policy-statement relp term t1 then accept",
          "policy-options policy-statement relp then accept"}},
        {"pc",
         {"system host-name Relay", "system domain-name lab.test",
          "system root-authentication encrypted-password x1y2", "interfaces Ethernet0 disable",
          "interfaces Ethernet0 unit 0 family inet address 10.77.0.1/24"}},
        {"switch",
         {"system host-name Relay", "system domain-name lab.test", "system name-server 10.9.9.9",
          "system backup-router 10.9.9.8", "system root-authentication encrypted-password x1y2",
          "interfaces ge-0/0/5 description uplink", "interfaces ge-0/0/5 disable",
          "interfaces ge-0/0/5 ether-options speed 100m",
          "interfaces ge-0/0/5 unit 0 family ethernet-switching port-mode access",
          "interfaces ge-0/0/5 unit 0 family ethernet-switching vlan members sales",
          "interfaces ge-0/0/5 unit 0 family inet address 10.89.0.1/24",
          "interfaces vlan unit 10 family inet address 10.88.0.1/24", "vlans lab2 vlan-id 30",
          "vlans lab2 description second", "vlans sales description first",
          "protocols stp bridge-priority 4096", "protocols stp interface ge-0/0/5 edge",
          "protocols stp interface all mode shared",
          "protocols vstp vlan sales bridge-priority 8192",
          "protocols vstp vlan sales interface ge-0/0/5 cost 5",
          "poe interface ge-0/0/5 priority high", "poe interface all maximum-power 10",
          "poe guard-band 5"}},
    };
    return table;
}

// A BGP neighbour needs the router's AS number.
const std::vector<std::string> kRouterSetup = {"set routing-options autonomous-system 65001"};
const std::vector<std::string> kSwitchSetup = {
    "set vlans sales vlan-id 10", "set vlans staff vlan-id 20",
    "set interfaces vlan unit 20 family inet address 10.20.0.1/24"};

// A router's words; a BGP neighbour is the far end of its port ge-0/0/1.
std::map<std::string, std::string> router_values(const std::string& far_end) {
    return {{"<interface-name>", "ge-0/0/1"},
            {"<logical_unit_number>", "0"},
            {"<area-id>", "0.0.0.7"},
            {"<group-name>", "relg"},
            {"<nexthop_address>", far_end},
            {"<neighbor-name>", "ge-0/0/1"},
            {"<policy-name>", "relp"},
            {"<term-name>", "t1"},
            {"<destination-prefix>", "10.66.0.0/24"}};
}
const std::map<std::string, std::string> kPcValues = {{"<interface-name>", "Ethernet0"},
                                                      {"<logical_unit_number>", "0"}};
const std::map<std::string, std::string> kSwitchValues = {{"<interface-name>", "ge-0/0/5"},
                                                          {"<logical_unit_number>", "0"},
                                                          {"<logical_unit_vlanid>", "10"},
                                                          {"<vlan-name>", "sales"},
                                                          {"<vlanid-name-all>", "sales"}};

const DeviceCase kDevices[] = {
    {"J2350", "Lab 3: Static routes along a chain", "R1", "router", kRouterSetup,
     router_values("10.0.12.2")},
    {"J4350", "Lab 8: OSPF in the backbone area", "R1", "router", kRouterSetup,
     router_values("10.1.14.4")},
    {"PC", "Lab 3: Static routes along a chain", "PC1", "pc", {}, kPcValues},
    {"EX3200_24T", "Lab 12: VLANs and access ports", "SW1", "switch", kSwitchSetup, kSwitchValues},
    {"EX3200_24P", "Lab 15: One spanning tree per VLAN", "SW1", "switch", kSwitchSetup,
     kSwitchValues},
};

// A case by its name in test output.
void PrintTo(const DeviceCase& d, std::ostream* os) { *os << d.name; }

// ---- the console -----------------------------------------------------------

class Session {
public:
    Session() { reopen(); }

    // A new start of the simulator in the same program folder (a copy of
    // the program folder per run would cost more than the runs).
    void reopen() {
        close_simulator(sim());
        EXPECT_EQ(open_simulator(sim()), "");
        console_.type("\n");
    }

    Simulation& sim() { return program_.sim(); }

    // Types a line; what the console answered (the line's echo left out).
    std::string line(const std::string& text) {
        const std::size_t from = console_.text().size();
        console_.type(text + "\n");
        for (int i = 0; i < 60 && (sim().progress.ping_running || sim().progress.telnet_connecting);
             ++i)
            console_.progress_tick();
        std::string out = console_.text().substr(from);
        const std::size_t echo = out.find("\r\n");
        return echo == std::string::npos ? "" : out.substr(echo + 2);
    }

    void load_lab(const std::string& title) {
        ASSERT_FALSE(session::load_lab(sim(), prompts_, title).refused()) << title;
    }
    // Load Config of the simulator window with `file` chosen.
    void load_config(const fs::path& file) {
        prompts_.files.push_back(file.string());
        ASSERT_FALSE(session::load_config(sim(), prompts_).refused()) << file;
    }
    void select(const std::string& device) {
        ASSERT_FALSE(session::select_device(sim(), prompts_, device).refused()) << device;
    }

    // The addresses and host names of the network, to ping.
    std::vector<std::string> ping_targets() {
        std::vector<std::string> out;
        for (const auto& row : sim().db.query(
                 "SELECT DISTINCT interface_ip FROM interface_details_pmt WHERE interface_ip "
                 "NOT IN ('UA', 'NA', '') ORDER BY interface_ip"))
            out.push_back(row.text(0));
        for (const auto& device : sim().network.dev_list)
            if (!device[1].empty()) out.push_back(device[1]);
        return out;
    }

    // What the device shows of itself and of the network it reaches.
    std::map<std::string, std::string> shows(const std::string& kind,
                                             const std::vector<std::string>& targets) {
        std::vector<std::string> lines = {"run show configuration", "run show interfaces terse"};
        if (kind == "router")
            for (const char* s : {"ospf interface", "ospf neighbor", "ospf database",
                                  "rip neighbor", "bgp summary", "bgp group"})
                lines.push_back(std::string("run show ") + s);
        if (kind == "switch") {
            for (const char* s : {"vlans", "ethernet-switching interfaces",
                                  "spanning-tree interface", "poe interface"})
                lines.push_back(std::string("run show ") + s);
            for (const auto& row : sim().db.query(
                     "SELECT vlan_id FROM vlan_details_pmt JOIN dev_names ON dev_ref = dev_num "
                     "WHERE dev_name = ? AND vlan_id IS NOT NULL ORDER BY vlan_id",
                     sim().device.cur_devname))
                lines.push_back("run show spanning-tree interface vlan-id " + row.text(0));
        }
        for (const std::string& target : targets) lines.push_back("run ping " + target);
        std::map<std::string, std::string> out;
        for (const std::string& l : lines) out[l] = line(l);
        out["prompt"] = sim().prompt.cli_prompt;
        return out;
    }

private:
    test::TestProgram program_;
    test::ScriptedPrompts prompts_;
    Console console_{program_.sim()};
};

// How many lines `delete` said it kept because they have no default value.
std::size_t kept_lines(const std::string& answer) {
    if (answer.find("warning: 1 statement under this level has no default value") !=
        std::string::npos)
        return 1;
    const std::size_t at = answer.find("warning: ");
    if (at == std::string::npos ||
        answer.find("have no default value and were kept", at) == std::string::npos)
        return 0;
    return std::stoul(answer.substr(at + 9));
}

// Deletes the current level with the verb as `verb` spells it; how many
// lines it kept for want of a default.
std::size_t delete_level(Session& s, const std::string& verb = "delete") {
    EXPECT_EQ(s.line(verb), "Delete everything under this level? [yes/no] (no) ") << verb;
    return kept_lines(s.line("yes"));
}

// Shortened spellings of the verb, which the second delete of a level takes
// in turn: each must do what `delete` did at the same level.
const char* const kShortDeletes[] = {"del", "Delete", "dele", "delet", "d"};

class DeleteLevels : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeleteLevels, SetCommitDeleteCommitGivesBackTheLevel) {
    const DeviceCase& d = GetParam();
    const std::vector<std::string> levels = grammar_levels(d.kind, d.values);
    ASSERT_FALSE(levels.empty());
    Session s;
    std::size_t n = 0;
    for (const std::string& level : levels) {
        const std::string verb = kShortDeletes[n++ % std::size(kShortDeletes)];
        SCOPED_TRACE(level + ", deleted again with " + verb);
        s.reopen();
        s.load_lab(d.lab);
        s.select(d.device);
        s.line("configure");
        for (const std::string& st : d.setup)
            EXPECT_EQ(s.line(st), "[edit]\r\n" + s.sim().prompt.cli_prompt) << st;
        s.line("commit");
        const std::vector<std::string> targets = s.ping_targets();
        // The level as a new device holds it.
        s.line("edit " + level);
        ASSERT_EQ(s.sim().prompt.edit_banner, "[edit " + level + "]");
        const std::size_t first = delete_level(s);
        s.line("top");
        s.line("commit");
        const auto before = s.shows(d.kind, targets);

        s.line("edit " + level);
        // Every level gets a statement, so that a delete that resets
        // nothing there cannot pass.
        std::size_t set_here = 0;
        for (std::string st : statements().at(d.kind)) {
            for (const auto& [placeholder, word] : d.values)
                if (const auto at = st.find(placeholder); at != std::string::npos)
                    st.replace(at, placeholder.size(), word);
            // A statement that ends at the level is what `edit` wrote already.
            if (!st.starts_with(level + " ")) continue;
            ++set_here;
            const std::string answer = s.line("set " + st.substr(level.size() + 1));
            // An accepted statement answers with the level and the prompt alone.
            EXPECT_EQ(answer, s.sim().prompt.edit_banner + "\r\n" + s.sim().prompt.cli_prompt)
                << st;
        }
        EXPECT_GT(set_here, 0u) << "no statement of the table lies under " << level;
        s.line("top");
        EXPECT_NE(s.line("commit").find("commit complete"), std::string::npos);
        s.line("edit " + level);
        const std::size_t second = delete_level(s, verb);
        s.line("top");
        s.line("commit");
        // Every statement of the table has a default value to go back to:
        // a line kept for want of one would stay in the configuration.
        EXPECT_EQ(second, first) << "the delete kept lines that the table's statements set";
        const auto after = s.shows(d.kind, targets);
        for (const auto& [what, shown] : before) EXPECT_EQ(after.at(what), shown) << what;
    }
}

// ---- loads and rollback -----------------------------------------------------

// A network to load: a lab by its title, or a saved network by its file.
struct Network {
    const char* lab;
    const char* saved;  // relative to the transcripts' exports
};

const Network kNetworks[] = {
    {"Lab 3: Static routes along a chain", nullptr},
    {"Lab 8: OSPF in the backbone area", nullptr},
    {"Lab 1: The command line", nullptr},
    {"Lab 12: VLANs and access ports", nullptr},
    {"Lab 15: One spanning tree per VLAN", nullptr},
    {nullptr, "three_routers.jcf"},
};

void load(Session& s, const Network& n) {
    if (n.lab) return s.load_lab(n.lab);
    const fs::path file = fs::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports" / n.saved;
    s.load_config(file);
}

// What every device of the network shows, by device.
std::map<std::string, std::string> network_shows(Session& s) {
    std::map<std::string, std::string> out;
    const auto devices = s.sim().network.dev_list;
    for (const auto& device : devices) {
        if (device[0].empty()) continue;
        s.select(device[0]);
        s.line("");
        out[device[0]] = s.line("show configuration") + s.line("show interfaces terse") +
                         s.sim().prompt.cli_prompt;
    }
    return out;
}

TEST(LoadRollback, LoadCommitLoadRollbackCommitIsTheSecondLoadAlone) {
    Session s;
    for (const Network& a : kNetworks) {
        for (const Network& b : kNetworks) {
            if (&a == &b) continue;
            SCOPED_TRACE(std::string(a.lab ? a.lab : a.saved) + " then " +
                         (b.lab ? b.lab : b.saved));
            s.reopen();
            load(s, b);
            const auto expected = network_shows(s);

            s.reopen();
            load(s, a);
            s.line("configure");
            s.line("commit");
            s.line("exit");
            load(s, b);
            s.line("configure");
            const std::string rb = s.line("rollback");
            EXPECT_NE(rb.find("The configuration has not been yet comitted to rollback"),
                      std::string::npos)
                << rb;
            s.line("commit");
            s.line("exit");
            EXPECT_EQ(network_shows(s), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLabs, DeleteLevels, ::testing::ValuesIn(kDevices),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace trallis
