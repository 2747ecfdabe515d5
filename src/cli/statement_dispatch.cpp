#include "cli/statement_dispatch.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/statement_handlers_install.h"
#include "grammar/line_preparation.h"
#include "platform/database.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/host_names.h"
#include "store/statement_hierarchy.h"

namespace trallis {

namespace {

// ---- the dispatch table ---------------------------------------------------

// A test on one position of cmd_words. Every word test is an exact,
// case-sensitive comparison of whole texts: cmd_words holds a keyword as the
// grammar row stores it, so a typed prefix compares as the full keyword.
struct WordTest {
    enum class Kind { one_of, none_of, not_empty };
    Kind kind;
    std::size_t pos;
    std::vector<std::string_view> words;

    bool holds(const Simulation& sim) const {
        const std::string& w = sim.statement.cmd_words[pos];
        if (kind == Kind::not_empty) return !w.empty();
        const bool listed = std::find(words.begin(), words.end(), w) != words.end();
        return kind == Kind::one_of ? listed : !listed;
    }
};

WordTest is(std::size_t pos, std::initializer_list<std::string_view> words) {
    return {WordTest::Kind::one_of, pos, words};
}
WordTest is_not(std::size_t pos, std::initializer_list<std::string_view> words) {
    return {WordTest::Kind::none_of, pos, words};
}
WordTest filled(std::size_t pos) { return {WordTest::Kind::not_empty, pos, {}}; }

// One text that a row passes to a handler.
struct Arg {
    enum class Kind {
        word,        // word `pos`
        two_words,   // word `pos`, a blank, word `pos` + 1
        statement,   // the joined statement
        word_text,   // the text that word `pos` stands for: a bracket group's blanks back
        text_word,   // `text` followed by word `pos`
        text,        // `text` itself
        word_choice  // `text` when word `pos` is `when`, else `otherwise`
    };
    Kind kind = Kind::text;
    std::size_t pos = 0;
    std::string_view text;
    std::string_view when;
    std::string_view otherwise;
};

Arg make_arg(Arg::Kind kind, std::size_t pos = 0, std::string_view text = {}) {
    Arg a;
    a.kind = kind;
    a.pos = pos;
    a.text = text;
    return a;
}
Arg word(std::size_t pos) { return make_arg(Arg::Kind::word, pos); }
Arg two_words(std::size_t pos) { return make_arg(Arg::Kind::two_words, pos); }
Arg list_text(std::size_t pos) { return make_arg(Arg::Kind::word_text, pos); }
Arg statement() { return make_arg(Arg::Kind::statement); }
Arg text_word(std::string_view text, std::size_t pos) {
    return make_arg(Arg::Kind::text_word, pos, text);
}
Arg text(std::string_view text) { return make_arg(Arg::Kind::text, 0, text); }
Arg word_choice(std::size_t pos, std::string_view when, std::string_view yes,
                std::string_view no) {
    Arg a = make_arg(Arg::Kind::word_choice, pos, yes);
    a.when = when;
    a.otherwise = no;
    return a;
}

// A handler that a row calls by its id, with its texts. A call with a
// condition runs only when the condition holds.
struct HandlerCall {
    StatementHandlerId id;
    std::vector<Arg> args;
    std::vector<WordTest> only_if{};
};

struct DispatchRow {
    std::vector<WordTest> when;   // all must hold
    std::vector<HandlerCall> calls;
};

// The rows in order; the first whose tests all hold runs its handlers, in
// order, and a handler's refusal ends the statement. Positions are those of
// cmd_words (word 0 is the first word after the verb).
const std::vector<DispatchRow>& dispatch_rows() {
    using Id = StatementHandlerId;
    static const std::vector<DispatchRow> rows = {
        // 1 static route
        {{is(4, {"next-hop"}), is(0, {"routing-options"})},
         {{Id::staticroute_add, {word(3), word(5)}}}},
        // 2 BGP identity
        {{is(0, {"routing-options"}), is(1, {"autonomous-system", "router-id"})},
         {{Id::set_routing_options_bgp_identity, {word(1), word(2)}}}},
        // 3 BGP groups and neighbours
        {{is(0, {"protocols"}), is(1, {"bgp"})},
         {{Id::set_bgp_group_parameter, {word(2), word(3), word(4), word(5), word(6), word(7)}}}},
        // 4 clear bgp
        {{is(0, {"clear"}), is(1, {"bgp"})}, {{Id::clear_bgp, {word(2)}}}},
        // 5 interface address; the routed VLAN interface's unit goes on to
        // the VLAN writer
        {{is(6, {"address"})},
         {{Id::ip_add, {word(1), word(7), word(3)}},
          {Id::set_vlan_unit_address, {word(1), word(3), word(7)}, {is(1, {"vlan"})}}}},
        // 6, 7 reachability
        {{is(0, {"ping"})}, {{Id::ping, {word(1)}}}},
        {{is(0, {"traceroute"})}, {{Id::traceroute, {word(1)}}}},
        // 8 VLAN settings
        {{is(0, {"vlans"}), is(2, {"description", "vlan-id", "l3-interface",
                                   "mac-table-aging-time", "primary-vlan", "vlan-range"})},
         {{Id::set_vlan_parameter, {}}}},
        // 9 switch port membership
        {{is(0, {"interfaces"}), is_not(2, {"disable", "hold-time"})},
         {{Id::set_vlan_interface_member, {}}}},
        // 10, 11, 12 PoE, STP, VSTP
        {{is(0, {"poe"})}, {{Id::set_poe_parameter, {}}}},
        {{is(1, {"stp"})}, {{Id::set_stp_parameter, {}}}},
        {{is(1, {"vstp"})}, {{Id::set_vstp_vlan_parameter, {}}}},
        // 13 telnet
        {{is(0, {"telnet"})}, {{Id::telnet, {word(1)}}}},
        // 14 interface disable
        {{is(2, {"disable"})}, {{Id::int_det_mod, {statement()}}}},
        // 15 interface hold time: the compound line of the configuration text
        {{is(2, {"hold-time"})},
         {{Id::config_modify_exception_cmds,
           {statement(), text_word("interfaces ", 1), text("hold-time")}}}},
        // 16, 17 RIP export and import lists
        {{is(4, {"export"})}, {{Id::add_export_policy, {word(3), list_text(5)}}}},
        {{is(6, {"import"})},
         {{Id::add_import_policy, {word(5), list_text(7)}},
          {Id::add_group_name, {word(3), word(5)}}}},
        // 18, 19, 20 policy terms
        {{is(5, {"from"}), filled(6)},
         {{Id::add_from_match_cond, {word(2), word(4), two_words(6)}}}},
        {{is(5, {"to"}), filled(6)}, {{Id::add_to_match_cond, {word(2), word(4), two_words(6)}}}},
        {{is(5, {"then"}), filled(6)}, {{Id::add_then_action, {word(2), word(4), word(6)}}}},
        // 21 RIP group member
        {{is(4, {"neighbor"})}, {{Id::add_group_name, {word(3), word(5)}}}},
        // 22, 23 OSPF interfaces and neighbours
        {{is(2, {"area"}), is(4, {"interface"}), is(6, {"neighbor"})},
         {{Id::insert_area_number, {word(3)}},
          {Id::insert_ospf_interfaces, {word(3), word(5)}},
          {Id::insert_ospf_neighbors, {word(3), word(5), word(7)}}}},
        {{is(2, {"area"}), is(4, {"interface"})},
         {{Id::insert_area_number, {word(3)}}, {Id::insert_ospf_interfaces, {word(3), word(5)}}}},
        // 24 stub areas
        {{is(2, {"area"}), is(4, {"stub"})},
         {{Id::insert_area_number, {word(3)}},
          {Id::CreateStubArea, {word(3), word_choice(5, "no-summaries", "T", "S")}}}},
        // 25 virtual links
        {{is(2, {"area"}), is(4, {"virtual-link"})},
         {{Id::insert_area_number, {word(3)}}, {Id::CreateVirtualLink, {word(8), word(6)}}}},
        // 26 switch port membership by its family
        {{is(5, {"ethernet-switching"})}, {{Id::set_vlan_interface_member, {}}}},
    };
    return rows;
}

// The words of the statement as typed.
std::string typed_word(const Simulation& sim, std::size_t pos) {
    return sim.statement.cmd_words[pos];
}

// Word 0, then each following word before the first empty one.
std::string joined_words(const Simulation& sim) {
    std::string joined = typed_word(sim, 0);
    for (std::size_t i = 1;
         i < sim.statement.cmd_words.size() && !sim.statement.cmd_words[i].empty(); ++i)
        joined += " " + typed_word(sim, i);
    return joined;
}

std::string arg_text(const Simulation& sim, const Arg& arg) {
    switch (arg.kind) {
        case Arg::Kind::word: return typed_word(sim, arg.pos);
        case Arg::Kind::two_words:
            return typed_word(sim, arg.pos) + " " + typed_word(sim, arg.pos + 1);
        case Arg::Kind::statement: return joined_words(sim);
        case Arg::Kind::word_text: return cmd_word_text(sim, arg.pos);
        case Arg::Kind::text_word: return std::string(arg.text) + typed_word(sim, arg.pos);
        case Arg::Kind::text: return std::string(arg.text);
        case Arg::Kind::word_choice:
            return std::string(sim.statement.cmd_words[arg.pos] == arg.when ? arg.text
                                                                            : arg.otherwise);
    }
    return {};
}

bool all_hold(const Simulation& sim, const std::vector<WordTest>& tests) {
    return std::all_of(tests.begin(), tests.end(),
                       [&](const WordTest& t) { return t.holds(sim); });
}

// ---- running a row ----------------------------------------------------------

// Runs the calls of a row; false when a handler refused.
bool run_calls(Simulation& sim, const DispatchRow& row) {
    for (const HandlerCall& call : row.calls) {
        if (!all_hold(sim, call.only_if)) continue;
        const StatementHandler* handler = sim.statement_handlers.find(call.id);
        if (!handler) continue;  // start-up refuses a table without it; tests leave some out
        std::vector<std::string> args;
        args.reserve(call.args.size());
        for (const Arg& a : call.args) args.push_back(arg_text(sim, a));
        if (!(*handler)(sim, args)) return false;
    }
    return true;
}

// The first row whose tests hold runs its handlers. A refusal puts back what
// the statement changed: the rows its handlers wrote and the
// uncommitted-changes flag (the candidate text's edits are never written).
bool run_statement_handlers(Simulation& sim, bool changed_before) {
    const auto& rows = dispatch_rows();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const DispatchRow& r) { return all_hold(sim, r.when); });
    if (row == rows.end()) return true;

    // The handlers' table changes are one unit inside the statement's
    // transaction: a refusal rolls back every row they wrote.
    bool accepted = false;
    {
        Transaction handlers(sim.db);
        accepted = run_calls(sim, *row);
        if (accepted) handlers.commit();
    }
    if (accepted) return true;
    assert(!sim.statement.cmd_output.empty());
    sim.config.config_changed = changed_before;
    return false;
}

// ---- the host name ------------------------------------------------------------

// Rows of dev_list that belong to the loaded network.
std::size_t network_devices(Simulation& sim) {
    auto row = sim.db.query_one("SELECT count(dev_name) FROM dev_names");
    const std::int64_t n = row ? row->integer(std::size_t{0}) : 0;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, kMaxDevices));
}

// The host-name statement: the name that the text will give the device must
// be free in the network. That is the name as the walk wrote it into the
// candidate text and as every lookup reads it back, so "unassigned" is the
// device's own name. A refusal puts back the changed flag as it was before
// the walk (the candidate text's edits are never written). The device list
// and the prompt take the new name once the text holding it is written.
bool host_name_free(Simulation& sim, bool changed_before) {
    const std::string name = text_host_name(candidate_lines(sim), sim.device.cur_devname);
    const std::size_t n = network_devices(sim);
    for (std::size_t i = 0; i < n; ++i)
        if (sim.network.dev_list[i][1] == name &&
            sim.network.dev_list[i][0] != sim.device.cur_devname) {
            sim.statement.cmd_output = "Hostname already assigned";
            sim.config.config_changed = changed_before;
            return false;
        }
    return true;
}

// ---- closing steps ------------------------------------------------------------

// An operational show line that no handler answered goes to the show output.
void run_show_output(Simulation& sim) {
    if (!sim.statement.cmd_output.empty() || sim.statement.cmd_words[0] != "show") return;
    if (const StatementHandler* show = sim.statement_handlers.find(StatementHandlerId::show_cmd))
        (void)(*show)(sim, {joined_words(sim)});
}

}  // namespace

std::vector<StatementHandlerId> unregistered_dispatch_handlers(const StatementHandlers& handlers) {
    std::vector<StatementHandlerId> missing;
    auto check = [&](StatementHandlerId id) {
        if (!handlers.find(id) && std::find(missing.begin(), missing.end(), id) == missing.end())
            missing.push_back(id);
    };
    for (const DispatchRow& row : dispatch_rows())
        for (const HandlerCall& call : row.calls) check(call.id);
    check(StatementHandlerId::show_cmd);
    return missing;
}

bool statement_dispatch(Simulation& sim, bool changed_before) {
    install_statement_handlers(sim);
    bool result = true;
    if (sim.statement.cmd_words[1] == "host-name") {
        // A host-name statement without its name (an annotate or rename of
        // "system host-name") names no host: the last word would be the
        // keyword itself.
        if (!sim.statement.cmd_words[2].empty() && !host_name_free(sim, changed_before))
            return false;
    } else {
        result = run_statement_handlers(sim, changed_before);
    }

    // The statement's edits of the candidate text, written once, before what
    // the closing steps write.
    if (result) save_candidate_text(sim);
    // A statement under "system" may have given the device another name: the
    // device list and the prompt follow the text as written.
    if (result && iequals(sim.statement.cmd_words[0], "system")) host_names_follow_text(sim);

    // Closing steps.
    run_show_output(sim);
    if (result && sim.statement.render_hierarchy_pending) {
        create_current_config(sim);
        sim.statement.render_hierarchy_pending = false;
    }
    return result;
}

}  // namespace trallis
