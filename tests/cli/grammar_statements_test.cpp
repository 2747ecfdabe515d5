// The shipped grammar against every statement shape that the statement
// dispatch and the show dispatch tell apart: each line walks on the device
// kinds that have it, the handler finds its words at the positions it reads,
// and a configuration statement may end where it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/config_verbs.h"
#include "cli/statement_parser.h"
#include "grammar/grammar_walk.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/config_text.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using test::kCm;
using test::kOm;

// Describes one device under test: `walk` sets its name as both the current device name and the
// hostname, passes its kind to the grammar walk, and sets its model on the device state.
struct Device {
    const char* name;
    DeviceKind kind;
    const char* model;
};
// The three devices the shapes run on; S1 and PC1 use the names that SetUp gives `dev_num` 4 and 5
// in `dev_names`.
constexpr Device kRouter{"R1", DeviceKind::Router, "M10i"};
constexpr Device kSwitch{"S1", DeviceKind::Switch, "EX3200-24P"};
constexpr Device kPc{"PC1", DeviceKind::Pc, "PC"};

// Each test gets its own `TestProgram` (the `program` member), opened on R1 in operational mode,
// with rows added so that the interface and VLAN names in the shapes exist for their devices.
class ShippedGrammarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The SQL below changes rows for `dev_num` 1 and 2 by name. An UPDATE that matches no row
        // raises no error and changes nothing, so those addresses rely on the opened program
        // already listing ge-0/0/0 for both devices.
        test::open_device(sim(), "R1", DeviceKind::Router, "M10i", CliMode::Operational);
        Database& db = program.db();
        // R1 ge-0/0/0 (10.0.0.1) is cabled to R2 ge-0/0/0 (10.0.0.2); R1 has a serial port.
        db.run("UPDATE interface_details_temp SET interface_ip = '10.0.0.1', interface_mask = '24',"
               " next_interface_ip = '10.0.0.2' WHERE dev_num = 1 AND interface_name = 'ge-0/0/0'");
        db.run("UPDATE interface_details_temp SET interface_ip = '10.0.0.2', interface_mask = '24',"
               " next_interface_ip = '10.0.0.1' WHERE dev_num = 2 AND interface_name = 'ge-0/0/0'");
        // A serial port on R1 (`dev_num` 1), which the serial-options shape names. An interface
        // the device does not have is refused, as the ge-0/0/9 refusal case shows.
        db.run("INSERT INTO interface_details_temp (interface_name, dev_num) VALUES ('se-0/3/0', 1)");
        // A switch with four ports and the VLAN sales (id 10, unit 10), and a PC.
        db.run("INSERT INTO dev_names (dev_num, dev_name) VALUES (4, 'S1'), (5, 'PC1')");
        // Each port is bound to the `?` parameter, so the one statement adds the four rows for
        // `dev_num` 4.
        for (const char* port : {"ge-0/0/0", "ge-0/0/1", "ge-0/0/2", "ge-0/0/3"})
            db.run("INSERT INTO interface_details_temp (interface_name, dev_num) VALUES (?, 4)",
                   std::string(port));
        // The only interface of the PC (`dev_num` 5), named by the PC's address shape and its show
        // shape.
        db.run("INSERT INTO interface_details_temp (interface_name, dev_num) VALUES ('Ethernet0', 5)");
        // `dev_ref` 4 ties the VLAN to the switch. The shapes that name sales, vlan.10 or vlan-id
        // 10 on S1 rely on this row.
        db.run("INSERT INTO vlan_details_temp (vlan_id, vlan_name, logical_interface_number, dev_ref)"
               " VALUES (10, 'sales', 10, 4)");
    }

    // Walks one line as device `d` in `mode` and returns the walk's result. The device, mode and
    // cleared command output are set first, because the walk reads them from the simulation.
    WalkResult walk(const Device& d, CliMode mode, const std::string& line) {
        // The chained assignment sets both the device name and the hostname to the same text.
        sim().device.cur_devname = sim().device.cur_hostname = d.name;
        sim().device.dev_type = d.kind;
        sim().device.dev_model = d.model;
        sim().prompt.cli_mode = mode;
        // Cleared so that output from an earlier walk in the same test does not carry into this
        // one.
        sim().statement.cmd_output.clear();
        auto words = words_of(line);
        // Operational lines get the word omcmd in front, and configuration lines keep their verb.
        // The positions the shapes check start after that first word: in "set system host-name
        // R5", position 0 is system and 2 is R5.
        if (mode == kOm) words.insert(words.begin(), "omcmd");
        WalkOptions options;
        options.edit_stop = true;
        return grammar_walk(sim(), words, mode, d.kind, options);
    }

    // Whether the parser's end-of-words rules let `verb` end the statement here.
    bool may_end(const WalkResult& r, const std::string& verb) {
        // Reads the grammar row of the last word walked. The decision depends on that row and,
        // below, on the chain of rows leading to it.
        const GrammarRow& last = r.steps.back().row;
        // With no deeper level, or with every one of `kGrammarLevels` levels used, any verb may
        // end here. The one exception is edit on a leaf statement that is not a placeholder.
        if (!last.nextlevel || r.steps.size() == static_cast<std::size_t>(kGrammarLevels))
            return !(verb == "edit" && last.leaf_stmt && !last.is_placeholder());
        // Collects the row index of each step, in walk order, as the path handed to
        // `end_cmd_child`.
        std::vector<std::int16_t> chain;
        for (const auto& s : r.steps) chain.push_back(s.row.index);
        // Asks about the level just below the last step. A yes lets every verb end here.
        if (end_cmd_child(sim(), static_cast<int>(r.steps.size()) + 1, chain)) return true;
        // Otherwise edit still may not stop on a leaf statement. Set may never stop on a row that
        // has children. Other verbs may stop unless the row continues in the same hierarchy.
        if (verb == "edit" && last.leaf_stmt) return false;
        return verb != "set" && !last.nextcmd_same_hierarchy;
    }

    // Forwards to the fixture's program, so every helper and test body works on the same
    // simulation and database.
    Simulation& sim() { return program.sim(); }
    test::TestProgram program;
};

// One statement that must walk. `line` is split into words, and `positions` lists the words the
// walk must leave at given indexes.
struct Shape {
    const Device* device;
    std::string line;       // a configuration line starts with its verb
    // For example, "3=G1 4=" requires `r.words[3]` to be G1 and `r.words[4]` to be the empty
    // string.
    std::string positions;  // "k=word ..." that the handler reads; "k=" for an empty slot
};

// Each shape must walk completely on its device, may end where it stops, and must leave the full
// keyword at every listed position. Abbreviations therefore come back spelled out: "sh int t"
// yields show, interfaces and terse at positions 0 to 2, and "conf" yields configure.
TEST_F(ShippedGrammarTest, EveryDispatchedShapeWalksWithItsWordsInPlace) {
    const std::vector<Shape> shapes = {
        // Configuration statements of a router.
        {&kRouter, "set system host-name R5", "0=system 1=host-name 2=R5"},
        {&kRouter, "set system domain-name lab.local", "1=domain-name 2=lab.local"},
        {&kRouter, "set system name-server 10.9.9.9", "1=name-server 2=10.9.9.9"},
        {&kRouter, "set system backup-router 10.0.0.2", "1=backup-router 2=10.0.0.2"},
        {&kRouter, "set system root-authentication encrypted-password $1$ab", "2=encrypted-password"},
        {&kRouter, "set routing-options static route 10.1.0.0/24 next-hop 10.0.0.2",
         "0=routing-options 3=10.1.0.0/24 4=next-hop 5=10.0.0.2"},
        {&kRouter, "set routing-options autonomous-system 65000",
         "0=routing-options 1=autonomous-system 2=65000"},
        {&kRouter, "set routing-options router-id 10.0.0.1", "1=router-id 2=10.0.0.1"},
        {&kRouter, "set protocols bgp group G1", "0=protocols 1=bgp 3=G1 4="},
        {&kRouter, "set protocols bgp group G1 type internal", "2=group 3=G1 4=type 5=internal"},
        // Names kept in tables may hold "Begin" or "End".
        {&kRouter, "set protocols bgp group BackEnd type internal", "3=BackEnd 4=type"},
        {&kRouter, "set policy-options policy-statement EndPolicy term End1 then accept",
         "2=EndPolicy 4=End1"},
        {&kRouter, "set protocols bgp group G1 peer-as 65001", "4=peer-as 5=65001"},
        {&kRouter, "set protocols bgp group G1 hold-time 100", "4=hold-time 5=100"},
        {&kRouter, "set protocols bgp group G1 neighbor 10.0.0.2", "4=neighbor 5=10.0.0.2 6="},
        {&kRouter, "set protocols bgp group G1 neighbor 10.0.0.2 peer-as 65001",
         "4=neighbor 5=10.0.0.2 6=peer-as 7=65001"},
        {&kRouter, "set interfaces ge-0/0/0 unit 0 family inet address 10.0.0.1/24",
         "0=interfaces 1=ge-0/0/0 6=address 7=10.0.0.1/24"},
        {&kRouter, "set interfaces ge-0/0/1 disable", "0=interfaces 1=ge-0/0/1 2=disable 3="},
        {&kRouter, "set interfaces ge-0/0/1 hold-time up 10 down 20",
         "0=interfaces 1=ge-0/0/1 2=hold-time 3=up 4=10 5=down 6=20"},
        {&kRouter, "set interfaces ge-0/0/1 description uplink", "2=description 3=uplink"},
        {&kRouter, "set interfaces so-0/1/0 speed oc12", "2=speed 3=oc12"},
        {&kRouter, "set interfaces so-0/1/0 encapsulation ppp", "2=encapsulation 3=ppp"},
        {&kRouter, "set interfaces se-0/3/0 serial-options clock-rate 2.048mhz",
         "2=serial-options 3=clock-rate 4=2.048mhz"},
        {&kRouter, "set interfaces ge-0/0/1 unit 0 bandwidth 2m", "4=bandwidth 5=2m"},
        {&kRouter, "set protocols rip group G1 export p1SPACEp2",
         "0=protocols 1=rip 3=G1 4=export 5=p1SPACEp2"},
        {&kRouter, "set protocols rip group G1 neighbor ge-0/0/1 import p1",
         "3=G1 4=neighbor 5=ge-0/0/1 6=import 7=p1"},
        {&kRouter, "set protocols rip group G1 neighbor ge-0/0/1", "3=G1 4=neighbor 5=ge-0/0/1 6="},
        {&kRouter, "set protocols rip group G1", "3=G1 4="},
        {&kRouter, "set policy-options policy-statement p1 term t1 from protocol rip",
         "0=policy-options 2=p1 4=t1 5=from 6=protocol 7=rip"},
        {&kRouter, "set policy-options policy-statement p1 term t1 from prefix-list L1",
         "2=p1 4=t1 5=from 6=prefix-list 7=L1"},
        {&kRouter, "set policy-options policy-statement p1 term t1 to protocol ospf",
         "2=p1 4=t1 5=to 6=protocol 7=ospf"},
        {&kRouter, "set policy-options policy-statement p1 term t1 then accept",
         "2=p1 4=t1 5=then 6=accept"},
        {&kRouter, "set policy-options policy-statement p1 then reject", "3=then 4=reject 5="},
        {&kRouter, "set protocols ospf area 0 interface ge-0/0/0",
         "0=protocols 1=ospf 2=area 3=0 4=interface 5=ge-0/0/0 6="},
        {&kRouter, "set protocols ospf area 0.0.0.1 interface ge-0/0/1 neighbor 10.0.0.9",
         "2=area 3=0.0.0.1 4=interface 5=ge-0/0/1 6=neighbor 7=10.0.0.9"},
        {&kRouter, "set protocols ospf area 1 stub", "2=area 3=1 4=stub 5="},
        {&kRouter, "set protocols ospf area 1 stub no-summaries", "4=stub 5=no-summaries"},
        {&kRouter, "set protocols ospf area 1 virtual-link neighbor-id 10.0.0.2 transit-area 1",
         "2=area 3=1 4=virtual-link 6=10.0.0.2 8=1"},
        {&kRouter, "edit protocols ospf area 0.0.0.0", "2=area 3=0.0.0.0"},
        {&kRouter, "edit interfaces ge-0/0/0 unit 0", "1=ge-0/0/0 2=unit 3=0"},
        {&kRouter, "edit protocols bgp group G1", "3=G1"},
        {&kRouter, "edit policy-options policy-statement p1 term t1", "2=p1 4=t1"},
        // Operational commands of a router.
        {&kRouter, "configure", "0=configure 1="},
        {&kRouter, "conf", "0=configure"},
        {&kRouter, "quit", "0=quit 1="},
        {&kRouter, "ping 10.0.0.2", "0=ping 1=10.0.0.2"},
        {&kRouter, "traceroute R2", "0=traceroute 1=R2"},
        {&kRouter, "telnet 10.0.0.2", "0=telnet 1=10.0.0.2"},
        {&kRouter, "clear bgp table", "0=clear 1=bgp 2=table"},
        {&kRouter, "clear bgp neighbor", "0=clear 1=bgp 2=neighbor"},
        {&kRouter, "clear bgp neighbor 10.0.0.2", "2=neighbor 3=10.0.0.2"},
        {&kRouter, "show cli", "0=show 1=cli 2="},
        {&kRouter, "show cli history", "1=cli 2=history"},
        {&kRouter, "show version", "1=version 2="},
        {&kRouter, "show version brief", "1=version 2=brief"},
        {&kRouter, "show ospf interface", "1=ospf 2=interface"},
        {&kRouter, "show ospf neighbor", "1=ospf 2=neighbor"},
        {&kRouter, "show ospf database", "1=ospf 2=database"},
        {&kRouter, "show rip neighbor", "1=rip 2=neighbor"},
        {&kRouter, "show interfaces terse", "1=interfaces 2=terse"},
        {&kRouter, "show interfaces brief", "1=interfaces 2=brief"},
        {&kRouter, "show interfaces ge-0/0/1", "1=interfaces 2=ge-0/0/1 3="},
        {&kRouter, "show system users", "1=system 2=users"},
        {&kRouter, "show chassis environment", "1=chassis 2=environment"},
        {&kRouter, "show chassis hardware", "1=chassis 2=hardware"},
        {&kRouter, "show chassis pic pic-slot 3 fpc-slot 1",
         "1=chassis 2=pic 3=pic-slot 4=3 5=fpc-slot 6=1"},
        {&kRouter, "show bgp group", "1=bgp 2=group"},
        {&kRouter, "show bgp summary", "1=bgp 2=summary"},
        {&kRouter, "show bgp neighbor", "1=bgp 2=neighbor"},
        {&kRouter, "show configuration", "1=configuration 2="},
        {&kRouter, "sh int t", "0=show 1=interfaces 2=terse"},
        // Configuration statements of a switch.
        {&kSwitch, "set system host-name S5", "1=host-name 2=S5"},
        {&kSwitch, "set vlans sales2 vlan-id 20", "0=vlans 1=sales2 2=vlan-id 3=20"},
        {&kSwitch, "set vlans sales description office", "1=sales 2=description 3=office"},
        {&kSwitch, "set vlans sales l3-interface vlan.10", "2=l3-interface 3=vlan.10"},
        {&kSwitch, "set vlans sales mac-table-aging-time 600", "2=mac-table-aging-time 3=600"},
        {&kSwitch, "set vlans sales primary-vlan sales", "2=primary-vlan 3=sales"},
        {&kSwitch, "set vlans sales vlan-range 5-10", "2=vlan-range 3=5-10"},
        {&kSwitch, "set interfaces ge-0/0/1 unit 0 family ethernet-switching vlan members sales",
         "0=interfaces 1=ge-0/0/1 5=ethernet-switching 6=vlan 7=members 8=sales"},
        {&kSwitch, "set interfaces ge-0/0/1 unit 0 family ethernet-switching port-mode trunk",
         "1=ge-0/0/1 5=ethernet-switching 6=port-mode 7=trunk 8="},
        {&kSwitch, "set interfaces ge-0/0/1 unit 0 family ethernet-switching native-vlan-id 10",
         "5=ethernet-switching 6=native-vlan-id 7=10"},
        {&kSwitch, "set interfaces vlan unit 10 family inet address 10.1.1.1/24",
         "0=interfaces 1=vlan 3=10 6=address 7=10.1.1.1/24"},
        {&kSwitch, "set interfaces ge-0/0/1 disable", "1=ge-0/0/1 2=disable"},
        {&kSwitch, "set interfaces ge-0/0/1 description uplink", "2=description 3=uplink"},
        {&kSwitch, "set interfaces ge-0/0/1 ether-options speed 100m", "2=ether-options 4=100m"},
        {&kSwitch, "set interfaces ge-0/0/1 ether-options link-mode full-duplex",
         "3=link-mode 4=full-duplex"},
        {&kSwitch, "set poe interface ge-0/0/1 maximum-power 15.5",
         "0=poe 1=interface 2=ge-0/0/1 3=maximum-power 4=15.5"},
        {&kSwitch, "set poe interface all priority high", "1=interface 2=all 3=priority 4=high"},
        {&kSwitch, "set poe interface ge-0/0/1 disable", "2=ge-0/0/1 3=disable 4="},
        {&kSwitch, "set poe guard-band 10", "0=poe 1=guard-band 2=10 3="},
        {&kSwitch, "set poe management static", "1=management 2=static"},
        {&kSwitch, "set protocols stp bridge-priority 4096", "0=protocols 1=stp 2=bridge-priority 3=4096"},
        {&kSwitch, "set protocols stp forward-delay 15", "1=stp 2=forward-delay 3=15"},
        {&kSwitch, "set protocols stp hello-time 2", "1=stp 2=hello-time 3=2"},
        {&kSwitch, "set protocols stp max-age 20", "1=stp 2=max-age 3=20"},
        {&kSwitch, "set protocols stp disable", "1=stp 2=disable"},
        {&kSwitch, "set protocols stp interface ge-0/0/1 edge", "2=interface 3=ge-0/0/1 4=edge"},
        {&kSwitch, "set protocols stp interface ge-0/0/1 no-root-port", "3=ge-0/0/1 4=no-root-port"},
        {&kSwitch, "set protocols stp interface ge-0/0/1 priority 16", "4=priority 5=16"},
        {&kSwitch, "set protocols stp interface all mode point-to-point",
         "3=all 4=mode 5=point-to-point"},
        {&kSwitch, "set protocols vstp vlan 10 bridge-priority 8192",
         "1=vstp 2=vlan 3=10 4=bridge-priority 5=8192"},
        {&kSwitch, "set protocols vstp vlan sales hello-time 4", "3=sales 4=hello-time 5=4"},
        {&kSwitch, "set protocols vstp vlan all max-age 20", "3=all 4=max-age 5=20"},
        {&kSwitch, "set protocols vstp vlan 10 forward-delay 15", "4=forward-delay 5=15"},
        {&kSwitch, "set protocols vstp vlan all interface ge-0/0/3 no-root-port",
         "3=all 4=interface 5=ge-0/0/3 6=no-root-port"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 bpdu-timeout-action block",
         "5=ge-0/0/3 6=bpdu-timeout-action 7=block"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 bpdu-timeout-action log",
         "6=bpdu-timeout-action 7=log"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 cost 10", "6=cost 7=10"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 disable", "6=disable"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 edge", "6=edge"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 mode shared", "6=mode 7=shared"},
        {&kSwitch, "set protocols vstp vlan 10 interface ge-0/0/3 priority 32", "6=priority 7=32"},
        {&kSwitch, "edit vlans sales", "0=vlans 1=sales"},
        // Operational commands of a switch.
        {&kSwitch, "configure", "0=configure"},
        {&kSwitch, "ping 10.0.0.2", "0=ping 1=10.0.0.2"},
        {&kSwitch, "traceroute 10.0.0.2", "0=traceroute 1=10.0.0.2"},
        {&kSwitch, "telnet R1", "0=telnet 1=R1"},
        {&kSwitch, "show vlans", "1=vlans 2="},
        {&kSwitch, "show ethernet-switching interfaces", "1=ethernet-switching 2=interfaces"},
        {&kSwitch, "show poe interface", "1=poe 2=interface"},
        {&kSwitch, "show spanning-tree interface", "1=spanning-tree 2=interface 3="},
        {&kSwitch, "show spanning-tree interface brief", "2=interface 3=brief"},
        {&kSwitch, "show spanning-tree interface detail", "2=interface 3=detail"},
        {&kSwitch, "show spanning-tree interface ge-0/0/1", "2=interface 3=ge-0/0/1 4="},
        {&kSwitch, "show spanning-tree interface vlan-id 1", "3=vlan-id 4=1"},
        {&kSwitch, "show spanning-tree interface vlan-id 10", "3=vlan-id 4=10"},
        {&kSwitch, "show interfaces ge-0/0/1", "1=interfaces 2=ge-0/0/1"},
        {&kSwitch, "show interfaces terse", "2=terse"},
        {&kSwitch, "show configuration", "1=configuration"},
        {&kSwitch, "show cli", "1=cli 2="},
        {&kSwitch, "show version", "1=version"},
        {&kSwitch, "show system users", "2=users"},
        {&kSwitch, "show chassis hardware", "2=hardware"},
        // A PC.
        {&kPc, "set interfaces Ethernet0 unit 0 family inet address 10.2.0.5/24",
         "1=Ethernet0 6=address 7=10.2.0.5/24"},
        {&kPc, "set system host-name PC5", "1=host-name 2=PC5"},
        {&kPc, "configure", "0=configure"},
        {&kPc, "quit", "0=quit"},
        {&kPc, "ping 10.0.0.1", "0=ping 1=10.0.0.1"},
        {&kPc, "traceroute R1", "0=traceroute 1=R1"},
        {&kPc, "telnet 10.0.0.1", "0=telnet 1=10.0.0.1"},
        {&kPc, "show interfaces Ethernet0", "1=interfaces 2=Ethernet0"},
        {&kPc, "show interfaces terse", "2=terse"},
        {&kPc, "show cli", "1=cli"},
        {&kPc, "show cli history", "2=history"},
        {&kPc, "show configuration", "1=configuration"},
        {&kPc, "show version", "1=version"},
        {&kPc, "show system users", "2=users"},
        {&kPc, "show chassis environment", "2=environment"},
    };
    for (const Shape& s : shapes) {
        auto words = words_of(s.line);
        // Set and edit lines walk in configuration mode and are judged by their own verb. Every
        // other line walks in operational mode and is judged as omcmd.
        const bool config = words[0] == "set" || words[0] == "edit";
        WalkResult r = walk(*s.device, config ? kCm : kOm, s.line);
        // Adds the device, the line and the walk's message to every failure reported in this
        // iteration.
        SCOPED_TRACE(std::string(s.device->name) + ": " + s.line + " -> " + r.message);
        // ASSERT ends the test at the first shape that does not walk. The checks below read the
        // last step and indexes of `r.words`, which a failed walk need not have.
        ASSERT_EQ(r.outcome, WalkOutcome::walked) << "failed at level " << r.failed_level;
        EXPECT_TRUE(may_end(r, config ? words[0] : "omcmd"));
        // Splits the positions into "k=word" items on blanks. A trailing "k=" leaves an empty
        // expected word.
        for (const std::string& p : words_of(s.positions)) {
            const auto eq = p.find('=');
            // The index is the text before '='. The expected word is everything after it, which
            // may be empty.
            const auto pos = static_cast<std::size_t>(std::stoi(p.substr(0, eq)));
            EXPECT_EQ(r.words[pos], p.substr(eq + 1)) << "position " << pos;
        }
    }
}

// A line that must not walk on its device, with the outcome the walk must report instead.
struct Refusal {
    const Device* device;
    std::string line;
    WalkOutcome outcome;
};

// Lines from another device kind's grammar, edits into a leaf, extra words after a complete
// statement and an unknown interface each stop with a specific outcome. The walk may stop at the
// first word (`no_statement`, as for set vlans on a router) or deeper (`no_identifier`, as for
// show vlans on a router).
TEST_F(ShippedGrammarTest, StatementsOfOtherKindsAndLeavesAreRefused) {
    const std::vector<Refusal> cases = {
        {&kRouter, "set vlans sales vlan-id 20", WalkOutcome::no_statement},
        {&kRouter, "set poe guard-band 10", WalkOutcome::no_statement},
        {&kRouter, "show vlans", WalkOutcome::no_identifier},
        {&kRouter, "show spanning-tree interface", WalkOutcome::no_identifier},
        {&kRouter, "set protocols stp disable", WalkOutcome::no_identifier},
        {&kSwitch, "show ospf interface", WalkOutcome::no_identifier},
        {&kSwitch, "clear bgp table", WalkOutcome::no_statement},
        {&kSwitch, "set routing-options autonomous-system 65000", WalkOutcome::no_statement},
        {&kSwitch, "set protocols ospf area 0 interface ge-0/0/1", WalkOutcome::no_identifier},
        {&kPc, "clear bgp table", WalkOutcome::no_statement},
        {&kPc, "set protocols rip group G1", WalkOutcome::no_statement},
        {&kPc, "show bgp summary", WalkOutcome::no_identifier},
        {&kRouter, "edit system host-name R5", WalkOutcome::edit_into_leaf},
        {&kRouter, "edit interfaces ge-0/0/0 description uplink", WalkOutcome::edit_into_leaf},
        {&kRouter, "show version brief extra", WalkOutcome::no_children},
        {&kRouter, "set system host-name R5 extra", WalkOutcome::no_children},
        {&kRouter, "set interfaces ge-0/0/9 disable", WalkOutcome::no_identifier},
    };
    for (const Refusal& c : cases) {
        auto words = words_of(c.line);
        // Chooses the mode the same way as the shape test, so each refusal is judged in the mode
        // its verb implies.
        const bool config = words[0] == "set" || words[0] == "edit";
        WalkResult r = walk(*c.device, config ? kCm : kOm, c.line);
        EXPECT_EQ(r.outcome, c.outcome) << c.device->name << ": " << c.line;
    }
    // A keyword that needs its value cannot end a set statement; a group can.
    EXPECT_FALSE(may_end(walk(kRouter, kCm, "set interfaces ge-0/0/1 speed"), "set"));
    EXPECT_FALSE(may_end(walk(kRouter, kCm, "set protocols ospf area 1"), "set"));
    EXPECT_TRUE(may_end(walk(kRouter, kCm, "set protocols ospf area 1 stub"), "set"));
}

// Operational first words resolve by unique prefix on every device kind. The configuration-mode
// verbs are checked against their table and against the grammar source file.
TEST_F(ShippedGrammarTest, FirstWordsKeepTheirUniquePrefixes) {
    // "sh" is show alone on every kind; "t" stays ambiguous between telnet and traceroute.
    for (const Device* d : {&kRouter, &kSwitch, &kPc}) {
        // A walked prefix comes back spelled out: `r.words[0]` holds show, not sh.
        WalkResult r = walk(*d, kOm, "sh");
        EXPECT_EQ(r.outcome, WalkOutcome::walked) << d->name;
        EXPECT_EQ(r.words[0], "show") << d->name;
        // "t" is a prefix of both telnet and traceroute, so the walk reports ambiguous. One more
        // letter ("te", "tr") resolves it.
        EXPECT_EQ(walk(*d, kOm, "t 10.0.0.1").outcome, WalkOutcome::ambiguous) << d->name;
        EXPECT_EQ(walk(*d, kOm, "te 10.0.0.1").outcome, WalkOutcome::walked) << d->name;
        EXPECT_EQ(walk(*d, kOm, "tr 10.0.0.1").outcome, WalkOutcome::walked) << d->name;
        // No operational first word begins with "configure" but configure itself.
        EXPECT_EQ(walk(*d, kOm, "con").outcome, WalkOutcome::walked) << d->name;
    }
    // The configuration-mode verbs, resolved by unique prefix: "s" is save, set or
    // show; "sh" is show alone; no verb begins with "configure".
    auto verbs = [&](const std::string& word) {
        // Lists the configuration-mode commands that begin with `word`, using LIKE with a trailing
        // % and sorted by command, so the expected vectors below are in alphabetical order.
        std::vector<std::string> out;
        for (const DbRow& row : program.db().query(
                 "SELECT command FROM configmode_cmds1 WHERE command LIKE ? ORDER BY command",
                 word + "%"))
            out.push_back(row.text(std::size_t{0}));
        return out;
    };
    // Three verbs share "s", so "s" alone cannot select one. "se" and "sh" each narrow to one
    // verb.
    EXPECT_EQ(verbs("s"), (std::vector<std::string>{"save", "set", "show"}));
    EXPECT_EQ(verbs("sh"), (std::vector<std::string>{"show"}));
    EXPECT_EQ(verbs("se"), (std::vector<std::string>{"set"}));
    EXPECT_TRUE(verbs("configure").empty());
    // The table holds the verbs that the grammar source lists, each with its
    // handler.
    std::vector<std::string> listed;
    // Each line of the grammar source that holds " : " and does not start with # contributes the
    // text before " : " as a verb, in file order.
    for (const std::string& line :
         read_lines(std::filesystem::path(TRALLIS_DATA_DIR) / "grammar" / "configmode.txt"))
        if (const std::size_t colon = line.find(" : ");
            colon != std::string::npos && !line.starts_with("#"))
            listed.push_back(line.substr(0, colon));
    std::vector<std::string> stored;
    // Read in `rowid` order, so the comparison checks both that the table holds the same verbs as
    // the file and that they are in the same order.
    for (const DbRow& row :
         program.db().query("SELECT command FROM configmode_cmds1 ORDER BY rowid"))
        stored.push_back(row.text(std::size_t{0}));
    EXPECT_EQ(stored, listed);
    // `config_verb_handler` must return a handler for every stored verb; a null result fails for
    // that verb.
    for (const std::string& verb : stored) EXPECT_NE(config_verb_handler(verb), nullptr) << verb;
}

// Each configuration line goes through `statementpath_check`, and the value is then read back from
// the default text by variable and block. The variable name can differ from the keyword: host-name
// is stored as hostname, and disable as `interface_status` with the value disable.
TEST_F(ShippedGrammarTest, ConfigurationStatementsWriteTheirVariablesIntoTheDefaultText) {
    // One line to run, and the block, variable and value that `show_search_rvble` must find after
    // it.
    struct Write {
        std::string line;
        std::string block;
        std::string variable;
        std::string value;
    };
    const std::vector<Write> writes = {
        {"set system host-name R5", "system", "hostname", "R5"},
        {"set system domain-name lab.local", "system", "domain-name", "lab.local"},
        {"set system name-server 10.9.9.9", "system", "name-server", "10.9.9.9"},
        {"set system backup-router 10.0.0.2", "system", "backup-router", "10.0.0.2"},
        {"set system root-authentication encrypted-password abc", "system root-authentication",
         "encrypted-password", "abc"},
        {"set interfaces ge-0/0/1 description uplink", "interfaces ge-0/0/1", "description",
         "uplink"},
        // Only a bracket group is written with blanks; a value spelling the
        // marker stands as typed.
        {"set system host-name SPACEX", "system", "hostname", "SPACEX"},
        {"set interfaces ge-0/0/1 description MYSPACE", "interfaces ge-0/0/1", "description",
         "MYSPACE"},
        {"set interfaces ge-0/0/1 description [ AEROSPACE x ]", "interfaces ge-0/0/1",
         "description", "[ AEROSPACE x ]"},
        {"set interfaces ge-0/0/1 disable", "interfaces ge-0/0/1", "interface_status", "disable"},
        {"set interfaces so-0/1/0 speed oc12", "interfaces so-0/1/0", "speed", "oc12"},
        {"set interfaces so-0/1/0 encapsulation ppp", "interfaces so-0/1/0", "encapsulation",
         "ppp"},
        {"set interfaces ge-0/0/1 unit 0 bandwidth 2m", "interfaces ge-0/0/1 unit 0", "bandwidth",
         "2m"},
        {"set interfaces ge-0/0/1 unit 0 family inet address 10.5.0.1/24",
         "interfaces ge-0/0/1 unit 0 family inet", "address", "10.5.0.1/24"},
        {"set routing-options autonomous-system 65000", "routing-options", "autonomous-system",
         "65000"},
        // The router id is the router's highest address: the one given above.
        {"set routing-options router-id 10.5.0.1", "routing-options", "router-id", "10.5.0.1"},
        {"set routing-options static route 10.1.0.0/24 next-hop 10.0.0.2",
         "routing-options static", "route", "10.1.0.0/24"},
    };
    // The writes run in order on the same program and accumulate. The device and mode are reset
    // before each write, because `statementpath_check` reads them from the simulation.
    for (const Write& w : writes) {
        sim().device.cur_devname = sim().device.cur_hostname = "R1";
        sim().device.dev_type = DeviceKind::Router;
        sim().device.dev_model = "M10i";
        sim().prompt.cli_mode = CliMode::Configuration;
        sim().statement.cmd_output.clear();
        // The return value must be true. On failure, the command output is printed to show what
        // the check reported.
        EXPECT_TRUE(statementpath_check(sim(), w.line))
            << w.line << ": " << sim().statement.cmd_output;
        EXPECT_EQ(show_search_rvble(sim(), w.variable, w.block), w.value) << w.line;
    }
}

// Running show lines in operational mode must neither raise the configuration-changed flag nor
// alter the text of `jconfig_tmp.jcf`.
TEST_F(ShippedGrammarTest, OperationalLinesLeaveTheConfigurationUnchanged) {
    // The whole text is kept so that any byte written by the lines below shows up in the final
    // comparison.
    const std::string before = read_text(sim().file("jconfig_tmp.jcf"));
    for (const char* line : {"show version", "show version brief", "show cli", "show interfaces",
                             "show interfaces terse", "show chassis pic pic-slot 3 fpc-slot 1",
                             "show bgp summary", "show system users"}) {
        sim().prompt.cli_mode = CliMode::Operational;
        // The flag is reset before each line, so a raised flag points at the line that raised it.
        sim().config.config_changed = false;
        sim().statement.cmd_output.clear();
        // The result is not checked; only the effects on the flag and the file are tested.
        statementpath_check(sim(), line);
        EXPECT_FALSE(sim().config.config_changed) << line;
    }
    // Compares the file after all the lines, which catches a write that changed the text without
    // raising the flag.
    EXPECT_EQ(read_text(sim().file("jconfig_tmp.jcf")), before);
}

}  // namespace
}  // namespace trallis
