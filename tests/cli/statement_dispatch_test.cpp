// The dispatch table: which handler an accepted statement's words reach, with
// which texts, first row winning; and what a handler's refusal puts back.
#include <gtest/gtest.h>

#include "cli/statement_dispatch.h"
#include "cli/statement_handlers_install.h"
#include "platform/text_file.h"
#include "store/config_text.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using Id = StatementHandlerId;

class StatementDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::open_device(sim(), "R1", DeviceKind::Router, "M10i", CliMode::Configuration);
        // Recorders in place of the subsystems' handlers: each call is kept
        // as "name(arg|arg)".
        for (const StatementHandlerId id : all_statement_handler_ids())
            sim().statement_handlers.add(id, [this, id](Simulation&, const auto& args) {
                std::string call = std::string(statement_handler_name(id)) + "(";
                for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "|" : "") + args[i];
                calls.push_back(call + ")");
                return true;
            });
        sim().statement_handlers.mark_installed();
    }

    // Dispatches the words (positions 0.. of cmd_words) as an accepted statement.
    bool dispatch(const std::string& line) {
        sim().statement.cmd_words = {};
        sim().statement.bracket_word_level = 0;
        const auto words = split_words(line);
        for (std::size_t i = 0; i < words.size(); ++i) sim().statement.cmd_words[i] = words[i];
        sim().statement.cmd_output.clear();
        return statement_dispatch(sim(), changed_before);
    }

    static std::vector<std::string> split_words(const std::string& line) {
        std::vector<std::string> out;
        std::size_t from = 0;
        while (from <= line.size()) {
            const auto blank = line.find(' ', from);
            out.push_back(line.substr(from, blank - from));
            if (blank == std::string::npos) break;
            from = blank + 1;
        }
        return out;
    }

    Simulation& sim() { return program.sim(); }
    test::TestProgram program;
    bool changed_before = false;
    std::vector<std::string> calls;
};

TEST_F(StatementDispatchTest, EachRowReachesItsHandlersWithItsWords) {
    struct Case {
        const char* words;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"routing-options static route 10.1.0.0/24 next-hop 10.0.0.2",
         {"staticroute_add(10.1.0.0/24|10.0.0.2)"}},
        {"routing-options autonomous-system 65000",
         {"set_routing_options_bgp_identity(autonomous-system|65000)"}},
        {"routing-options router-id 10.0.0.1",
         {"set_routing_options_bgp_identity(router-id|10.0.0.1)"}},
        {"protocols bgp group G1 neighbor 10.0.0.2 peer-as 65001",
         {"set_bgp_group_parameter(group|G1|neighbor|10.0.0.2|peer-as|65001)"}},
        {"clear bgp table", {"clear_bgp(table)"}},
        {"interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/24",
         {"ip_add(ge-0/0/0|10.0.0.1/24|0)"}},
        {"interfaces vlan unit 10 family inet address 10.0.10.1/24",
         {"ip_add(vlan|10.0.10.1/24|10)", "set_vlan_unit_address(vlan|10|10.0.10.1/24)"}},
        {"ping 10.0.0.2", {"ping(10.0.0.2)"}},
        {"traceroute R2", {"traceroute(R2)"}},
        {"vlans sales vlan-id 10", {"set_vlan_parameter()"}},
        {"vlans sales interface ge-0/0/1", {}},
        {"interfaces ge-0/0/1 description uplink", {"set_vlan_interface_member()"}},
        {"poe interface ge-0/0/1 priority high", {"set_poe_parameter()"}},
        {"protocols stp bridge-priority 4096", {"set_stp_parameter()"}},
        {"protocols vstp vlan 10 hello-time 2", {"set_vstp_vlan_parameter()"}},
        {"telnet 10.0.0.2", {"telnet(10.0.0.2)"}},
        {"interfaces ge-0/0/1 disable", {"int_det_mod(interfaces ge-0/0/1 disable)"}},
        {"interfaces ge-0/0/1 hold-time up 10 down 20",
         {"config_modify_exception_cmds(interfaces ge-0/0/1 hold-time up 10 down 20|"
          "interfaces ge-0/0/1|hold-time)"}},
        // A list typed without brackets is one word as typed.
        {"protocols rip group G1 export SPACEp1SPACEp2SPACE",
         {"add_export_policy(G1|SPACEp1SPACEp2SPACE)"}},
        {"protocols rip group G1 neighbor ge-0/0/1 import p1",
         {"add_import_policy(ge-0/0/1|p1)", "add_group_name(G1|ge-0/0/1)"}},
        {"policy-options policy-statement P term T from protocol rip",
         {"add_from_match_cond(P|T|protocol rip)"}},
        {"policy-options policy-statement P term T to protocol ospf",
         {"add_to_match_cond(P|T|protocol ospf)"}},
        {"policy-options policy-statement P term T then accept", {"add_then_action(P|T|accept)"}},
        {"protocols rip group G1 neighbor ge-0/0/1", {"add_group_name(G1|ge-0/0/1)"}},
        {"protocols ospf area 1 interface ge-0/0/1 neighbor 10.0.0.9",
         {"insert_area_number(1)", "insert_ospf_interfaces(1|ge-0/0/1)",
          "insert_ospf_neighbors(1|ge-0/0/1|10.0.0.9)"}},
        {"protocols ospf area 1 interface ge-0/0/1",
         {"insert_area_number(1)", "insert_ospf_interfaces(1|ge-0/0/1)"}},
        {"protocols ospf area 3 stub", {"insert_area_number(3)", "CreateStubArea(3|S)"}},
        {"protocols ospf area 3 stub no-summaries",
         {"insert_area_number(3)", "CreateStubArea(3|T)"}},
        {"protocols ospf area 2 virtual-link neighbor-id 10.0.0.2 transit-area 1",
         {"insert_area_number(2)", "CreateVirtualLink(1|10.0.0.2)"}},
        {"vlans sales unit 0 family ethernet-switching", {"set_vlan_interface_member()"}},
        // Order: a BGP neighbour is row 3's, never row 21's.
        {"protocols bgp group G1 neighbor 10.0.0.2",
         {"set_bgp_group_parameter(group|G1|neighbor|10.0.0.2||)"}},
        // A term keyword without its condition passes rows 18 to 20 by.
        {"policy-options policy-statement P term T from", {}},
        // Word tests are exact: a keyword in another case is no keyword.
        {"protocols ospf area 1 Interface ge-0/0/1", {}},
        {"system domain-name lab.local", {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_TRUE(dispatch(c.words)) << c.words;
        EXPECT_EQ(calls, c.calls) << c.words;
    }
}

TEST_F(StatementDispatchTest, ListsFromABracketGroupPassTheGroupAsTyped) {
    sim().statement.cmd_words = {"protocols", "rip", "group", "G1", "neighbor", "ge-0/0/1", "import", "SPACEp1SPACEp2SPACE"};
    sim().statement.bracket_word_level = 8;
    sim().statement.bracket_word_text = " p1 p2 ";
    calls.clear();
    EXPECT_TRUE(statement_dispatch(sim(), changed_before));
    EXPECT_EQ(calls, (std::vector<std::string>{"add_import_policy(ge-0/0/1| p1 p2 )", "add_group_name(G1|ge-0/0/1)"}));
}

TEST_F(StatementDispatchTest, ShowLinesNoHandlerAnsweredGoToTheShowOutput) {
    EXPECT_TRUE(dispatch("show interfaces terse"));
    EXPECT_EQ(calls, std::vector<std::string>{"show_cmd(show interfaces terse)"});
    calls.clear();
    // A handler's text stands alone: show_cmd runs only on an empty output.
    sim().statement_handlers.add(Id::ping, [](Simulation& s, const auto&) {
        s.statement.cmd_output = "PING";
        return true;
    });
    EXPECT_TRUE(dispatch("ping 10.0.0.2"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(StatementDispatchTest, UnregisteredHandlersDoNothing) {
    test::TestProgram bare;
    test::open_device(bare.sim(), "R1", DeviceKind::Router, "M10i", CliMode::Configuration);
    bare.sim().statement_handlers.mark_installed();
    bare.sim().statement.cmd_words = {"vlans", "sales", "vlan-id", "10"};
    EXPECT_TRUE(statement_dispatch(bare.sim(), false));
    EXPECT_EQ(bare.sim().statement.cmd_output, "");
}

TEST(StatementHandlerRegistrations, TheSubsystemsRegisterEveryHandler) {
    // The real registrations: every id has its handler, so every row the
    // dispatch holds reaches one and start-up runs.
    StatementHandlers handlers;
    register_statement_handlers(handlers);
    for (const StatementHandlerId id : all_statement_handler_ids())
        EXPECT_NE(handlers.find(id), nullptr) << statement_handler_name(id);
    EXPECT_TRUE(unregistered_dispatch_handlers(handlers).empty());
    EXPECT_EQ(missing_statement_handlers(), "");

    // A table without some of them names each one the rows call, once.
    StatementHandlers partial;
    for (const StatementHandlerId id : all_statement_handler_ids())
        if (id != Id::add_group_name && id != Id::show_cmd)
            partial.add(id, handlers.find(id) ? *handlers.find(id) : StatementHandler{});
    EXPECT_EQ(unregistered_dispatch_handlers(partial),
              (std::vector<StatementHandlerId>{Id::add_group_name, Id::show_cmd}));
    EXPECT_EQ(unregistered_dispatch_handlers(StatementHandlers{}).size(), kStatementHandlerCount);
}

TEST_F(StatementDispatchTest, ApostrophesReachTheHandlersAsTyped) {
    // One apostrophe as typed; nothing doubles it on the way.
    EXPECT_TRUE(dispatch("interfaces ge-0/0/1 hold-time up 1'0 down 2"));
    EXPECT_EQ(calls, std::vector<std::string>{
                         "config_modify_exception_cmds(interfaces ge-0/0/1 hold-time up 1'0 down 2|"
                         "interfaces ge-0/0/1|hold-time)"});
}

TEST_F(StatementDispatchTest, ARefusalPutsBackTheTextTheRowsAndTheChangedFlag) {
    // The first handler writes a row and marks a change; the second refuses.
    sim().statement_handlers.add(Id::insert_area_number, [](Simulation& s, const auto&) {
        s.db.run("INSERT INTO area_temp (\"index\", area_num, dev_num) VALUES (1, 0, 1)");
        s.config.config_changed = true;
        return true;
    });
    sim().statement_handlers.add(Id::CreateStubArea, [](Simulation& s, const auto&) {
        s.statement.cmd_output = "refused";
        return false;
    });
    const std::string before = read_text(sim().file(kCandidateText));
    {
        // The walk's edit of the candidate text waits in memory; the walk
        // has read the text before it edits it.
        StatementEdits edits(sim());
        ASSERT_EQ(candidate_lines(sim()), lines_of(before));
        sim().config.candidate_text.insert_line(0, "changed by the walk");
        // The walk marked the text changed; before it nothing was.
        sim().config.config_changed = true;
        changed_before = false;

        EXPECT_FALSE(dispatch("protocols ospf area 0 stub"));
        EXPECT_EQ(sim().statement.cmd_output, "refused");
        EXPECT_TRUE(sim().db.query("SELECT * FROM area_temp").empty());
        EXPECT_FALSE(sim().config.config_changed);
    }
    EXPECT_EQ(read_text(sim().file(kCandidateText)), before);
    EXPECT_EQ(candidate_lines(sim()), lines_of(before));
}

// The name the walk wrote into the active device's block of the candidate
// text, as the walk leaves it: an edit waiting in memory.
void walk_writes_host_name(Simulation& sim, const std::string& name) {
    const std::vector<std::string>& lines = candidate_lines(sim);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("hostname = " + sim.device.cur_hostname) != std::string::npos) {
            sim.config.candidate_text.replace_line(i, "          hostname = " + name);
            return;
        }
    FAIL() << "no hostname line of " << sim.device.cur_hostname;
}

// The name checked is the one the text will give: "unassigned" is the
// device's own name, taken when another device carries it.
TEST_F(StatementDispatchTest, AHostNameInUseIsRefusedWithNothingChanged) {
    struct Case {
        const char* typed;
        const char* r2_carries;  // the host name of R2, another device
    };
    for (const Case c : {Case{"R2", "R2"}, Case{"unassigned", "R1"}}) {
        SCOPED_TRACE(c.typed);
        sim().network.dev_list[1][1] = c.r2_carries;
        const std::string before = read_text(sim().file(kCandidateText));
        {
            StatementEdits edits(sim());
            walk_writes_host_name(sim(), c.typed);
            sim().config.config_changed = true;  // the walk rewrote the hostname line
            changed_before = false;
            EXPECT_FALSE(dispatch(std::string("system host-name ") + c.typed));
        }
        EXPECT_EQ(sim().statement.cmd_output, "Hostname already assigned");
        EXPECT_FALSE(sim().config.config_changed);
        EXPECT_EQ(sim().device.cur_hostname, "R1");
        EXPECT_EQ(sim().network.dev_list[0][1], "R1");
        EXPECT_EQ(read_text(sim().file(kCandidateText)), before);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(StatementDispatchTest, AHostNameStatementWithoutItsNameRenamesNoDevice) {
    // What an annotate or rename of "system host-name" hands over: the
    // statement ends on the keyword, so there is no name to take.
    EXPECT_TRUE(dispatch("system host-name"));
    EXPECT_EQ(sim().device.cur_hostname, "R1");
    EXPECT_EQ(sim().network.dev_list[0][1], "R1");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace trallis
