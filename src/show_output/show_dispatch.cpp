/*
 * Answers a show command text from a fixed, ordered table of computed outputs, and falls back to
 * the canned outputs. show_cmd splits the text into words, and find_entry walks kEntries in order,
 * returning the first entry whose device kind and text match. That entry's output function fills
 * sim.statement.cmd_output in place. Entries not marked direct, and every canned answer, then pass
 * through finish, which writes cmd_output to show_op.txt and appends the failure message when that
 * write fails. answered_by_computed_output runs the same search without producing output, so it
 * agrees with show_cmd for the same text and kind.
 */
#include "show_output/show_dispatch.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text_util.h"
#include "show_output/bgp_outputs.h"
#include "show_output/canned_outputs.h"
#include "show_output/chassis_outputs.h"
#include "show_output/device_info_outputs.h"
#include "show_output/interface_outputs.h"
#include "show_output/ospf_rip_outputs.h"
#include "show_output/router_config_output.h"
#include "show_output/show_text.h"
#include "show_output/spanning_tree_outputs.h"
#include "show_output/switch_config_output.h"
#include "show_output/vlan_poe_outputs.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

using Words = std::vector<std::string>;
// Puts the output into `out`, which is empty.
using Output = void (*)(Simulation&, const Words&, std::string& out);

// How an entry's text is compared with the command text.
enum class Match {
    whole,       // the whole command text equals the entry's text
    plus_word,   // the entry's text, a blank and one more word (the last)
};

// An entry that answers on every kind of device.
constexpr std::optional<DeviceKind> kAnyKind = std::nullopt;

// One row of kEntries. For a plus_word entry, the output function reads the last word at the index
// equal to the entry's word count, which matches guarantees exists. For example, "show
// spanning-tree interface vlan-id" has four words, so its function reads w[4].
struct ShowEntry {
    std::string_view text;
    Match match;
    std::optional<DeviceKind> kind;  // the kind it answers for; kAnyKind for every kind
    bool direct;  // set into cmd_output alone, show_op.txt left as it was
    Output output;
};

// The computed outputs in the order they are tried; the first match answers.
const std::array<ShowEntry, 30> kEntries = {{
    {"show cli", Match::whole, DeviceKind::Router, true,
     [](Simulation&, const Words&, std::string& out) { out = router_cli_settings(); }},
    {"show cli", Match::whole, DeviceKind::Switch, true,
     [](Simulation&, const Words&, std::string& out) { out = switch_cli_settings(); }},
    {"show cli history", Match::whole, kAnyKind, true,
     [](Simulation& s, const Words&, std::string& out) { out = cli_history(s); }},
    {"show version", Match::whole, kAnyKind, true,
     [](Simulation& s, const Words&, std::string& out) { out = version_text(s); }},
    {"show version brief", Match::whole, kAnyKind, true,
     [](Simulation& s, const Words&, std::string& out) { out = version_text(s); }},
    {"show ospf interface", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = ospf_interfaces(s); }},
    {"show ospf neighbor", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = ospf_neighbors(s); }},
    {"show rip neighbor", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = rip_neighbors(s); }},
    {"show interfaces terse", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = interfaces_terse(s); }},
    {"show interfaces brief", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = interfaces_brief(s); }},
    {"show system users", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = system_users(s); }},
    {"show chassis environment", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = chassis_environment(hardware_model(s)); }},
    {"show chassis hardware", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = chassis_hardware(hardware_model(s)); }},
    {"show chassis pic pic-slot 3 fpc-slot 1", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = chassis_pic(hardware_model(s)); }},
    {"show interfaces", Match::plus_word, DeviceKind::Router, false,
     [](Simulation& s, const Words& w, std::string& out) { out = router_interface_detail(s, w[2]); }},
    {"show ospf database", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = ospf_database(s); }},
    {"show vlans", Match::whole, DeviceKind::Switch, false,
     [](Simulation& s, const Words&, std::string& out) { out = show_vlans(s); }},
    {"show ethernet-switching interfaces", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = ethernet_switching_interfaces(s); }},
    {"show interfaces", Match::plus_word, DeviceKind::Switch, false,
     [](Simulation& s, const Words& w, std::string& out) { out = switch_interface_detail(s, w[2]); }},
    {"show poe interface", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = poe_interfaces(s); }},
    {"show spanning-tree interface", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = spanning_tree_table(s); }},
    {"show spanning-tree interface brief", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = spanning_tree_table(s); }},
    {"show spanning-tree interface detail", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = spanning_tree_detail(s); }},
    {"show spanning-tree interface", Match::plus_word, kAnyKind, false,
     [](Simulation& s, const Words& w, std::string& out) { out = spanning_tree_one_interface(s, w[3]); }},
    {"show spanning-tree interface vlan-id", Match::plus_word, kAnyKind, false,
     [](Simulation& s, const Words& w, std::string& out) { out = spanning_tree_vlan(s, w[4]); }},
    {"show bgp group", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = show_bgp_group(s); }},
    {"show bgp summary", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = show_bgp_summary(s); }},
    {"show bgp neighbor", Match::whole, kAnyKind, false,
     [](Simulation& s, const Words&, std::string& out) { out = show_bgp_neighbor(s); }},
    {"show configuration", Match::whole, DeviceKind::Router, true,
     [](Simulation& s, const Words&, std::string& out) { render_router_config(s, out); }},
    {"show configuration", Match::whole, DeviceKind::Switch, false,
     [](Simulation& s, const Words&, std::string& out) { render_switch_config(s, out); }},
}};

// The kind test comes first, so an entry for the other kind never matches, even on identical text.
// For plus_word, the command must have exactly one word more than the entry, start with the
// entry's text and have a blank right after it. With the entry "show interfaces" (two words),
// "show interfaces ge-0/0/1" matches, "show interfacesx ge" fails the blank test and "show
// interfaces a b" fails the word count.
bool matches(const ShowEntry& e, const std::string& text, const Words& words, DeviceKind kind) {
    if (e.kind && *e.kind != kind) return false;
    if (e.match == Match::whole) return text == e.text;
    const std::size_t n = split_at_blanks(e.text).size();
    return words.size() == n + 1 && !words.back().empty() && text.size() > e.text.size() &&
           text.compare(0, e.text.size(), e.text) == 0 && text[e.text.size()] == ' ';
}

const ShowEntry* find_entry(const std::string& text, const Words& words, DeviceKind kind) {
    // Order decides between overlapping entries. "show spanning-tree interface brief" also has the
    // shape of the plus_word "show spanning-tree interface" entry, and it answers as the table
    // only because its whole entry comes earlier. "show spanning-tree interface vlan-id 10" has
    // five words, so only the vlan-id entry can take it.
    for (const ShowEntry& e : kEntries)
        if (matches(e, text, words, kind)) return &e;
    return nullptr;
}

// The output in cmd_output, of a written entry or of the canned outputs, goes
// into show_op.txt too; a failure to write the file is reported below it.
void finish(Simulation& sim) {
    // When write_last_output returns true, this ends with cmd_output unchanged. Otherwise the
    // message is added as a further line, or stands alone when there was no output.
    if (write_last_output(sim, sim.statement.cmd_output)) return;
    if (!sim.statement.cmd_output.empty()) sim.statement.cmd_output += kCrLf;
    sim.statement.cmd_output += kLastOutputUnwritable;
}

}  // namespace

bool answered_by_computed_output(const std::string& command_text, DeviceKind device_kind) {
    return find_entry(command_text, split_at_blanks(command_text), device_kind) != nullptr;
}

void show_cmd(Simulation& sim, const std::string& command_text) {
    const Words words = split_at_blanks(command_text);
    // Matching uses the active device's kind, so "show configuration" runs render_router_config on
    // a router and render_switch_config on a switch.
    if (const ShowEntry* e = find_entry(command_text, words, sim.device.dev_type)) {
        // Built in place: a large output is never copied here, and the
        // buffer of the outputs before is used again.
        sim.statement.cmd_output.clear();
        // Output functions get cmd_output already emptied, which is the empty `out` the Output
        // type expects. render_router_config appends rather than assigns, so this clear keeps
        // earlier text out of its result.
        e->output(sim, words, sim.statement.cmd_output);
        if (!e->direct) finish(sim);
        return;
    }
    std::optional<std::string> canned = canned_output(sim, command_text);
    // With no canned value, cmd_output holds only the missing-file message, and finish is not
    // called, so show_op.txt keeps its earlier content.
    if (!canned) {
        sim.statement.cmd_output = kCannedFileMissing;
        return;
    }
    // Moved in, so a large canned output is not copied again here.
    sim.statement.cmd_output = std::move(*canned);
    finish(sim);
}

}  // namespace trallis
