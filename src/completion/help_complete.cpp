/*
 * Handles `?` typed after a blank. The banner statement is prepared and split into words, then
 * walked through the grammar with the edit stop on. The list holds the children of the last row
 * reached, read from the next level's commands table by that row's index, plus a "carriage return"
 * line where Enter may end the statement. A configuration-mode line that is one typed word, or one
 * prepared word, goes to Help_Conf_FirstLevel instead. Whatever the HelpList holds at the end
 * becomes sim.statement.cmd_output.
 */
#include "completion/help_complete.h"

#include <array>

#include "completion/first_level.h"
#include "completion/help_list.h"
#include "grammar/grammar_walk.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// One row of a commands table, with the two flags that decide below whether the row is shown.
struct Child {
    std::string command;
    std::string command_desc;
    bool leaf_stmt = false;
    bool nextcmd_same_hierarchy = false;
};

// The rows of level `level` (2..10) under `parent`, in ascending command order.
std::vector<Child> children_of(Simulation& sim, int level, std::int16_t parent) {
    // The SQL texts are built once and indexed by level. Entries 0 and 1 stay empty, so `level`
    // must be 2..kGrammarLevels. "index" is quoted because INDEX is an SQL keyword.
    static const std::array<std::string, kGrammarLevels + 1> sql = [] {
        std::array<std::string, kGrammarLevels + 1> t{};
        for (int k = 2; k <= kGrammarLevels; ++k)
            t[static_cast<std::size_t>(k)] =
                "SELECT command, command_desc, leaf_stmt, nextcmd_same_hierarchy FROM commands" +
                std::to_string(k) + " WHERE ref = ? ORDER BY command, \"index\"";
        return t;
    }();
    std::vector<Child> out;
    Statement& st = sim.db.prepare(sql[static_cast<std::size_t>(level)]);
    // `parent` is the index of the row the walk reached (r.index at the call site).
    st.bind(1, static_cast<std::int64_t>(parent));
    while (st.step())
        out.push_back({st.column_text(0), st.column_text(1), st.column_int(2) != 0,
                       st.column_int(3) != 0});
    return out;
}

// Under a value at level 2 (an interface name, say), children that open a
// configuration block of their own are offered only for "se-" values: the
// serial interfaces.
bool serial_value(const std::string& value) {
    // For example, "se-0/0/1" gives "se" before the dash and is true. "ge-0/0/0" is false, and so
    // is any value without a dash.
    const auto dash = value.find('-');
    return dash != std::string::npos && trim(value.substr(0, dash)) == "se";
}

}  // namespace

void help_CmdComplete(Simulation& sim, CliMode mode, const std::string& cmd_typed_banner,
                      const std::string& cmd_typed) {
    // Clears the words a previous key left, so only this walk's words remain.
    for (auto& w : sim.statement.cmd_words) w.clear();
    // This is judged on the line as typed, not on the prepared statement, which below the top also
    // carries the edit path.
    const bool one_typed_word = cmd_typed.find(' ') == std::string::npos;

    const std::string prepared = prepared_line(mode, cmd_typed_banner);
    const std::vector<std::string> words = split_at_blanks(prepared);
    const std::string& verb = words.front();

    if (mode == CliMode::Configuration) {
        if (one_typed_word) {
            sim.statement.conf_prefix_help = false;
            // False means no verb begins with the word; cmd_output keeps what Help_Conf_FirstLevel
            // wrote.
            if (!Help_Conf_FirstLevel(sim, cmd_typed)) return;
        }
        if (words.size() == 1) {
            sim.statement.conf_prefix_help = false;
            // The prepared line is a single word, so it is listed again from the banner line's
            // first word, which replaces the earlier listing.
            Help_Conf_FirstLevel(sim, split_at_blanks(cmd_typed_banner).front());
            return;
        }
    }

    HelpList list;
    WalkOptions options;
    options.edit_stop = true;
    const WalkResult walk = grammar_walk(sim, words, mode, sim.device.dev_type, options);
    keep_walk_words(sim, walk);
    // On any other outcome, or an empty walk, nothing is added, so text() closes the list with
    // "Commands Not Available".
    if (walk.outcome == WalkOutcome::walked && !walk.steps.empty()) {
        const GrammarStep& node = walk.steps.back();
        const GrammarRow& r = node.row;
        const int k = node.level;
        const bool edit = verb == "edit";
        // An edit line of several typed words that stops on a block row (neither a leaf statement
        // nor followed by same-hierarchy commands) can be entered with Enter.
        const bool edit_entry = edit && !one_typed_word && !r.leaf_stmt && !r.nextcmd_same_hierarchy;

        // The deepest level has no child table. A placeholder row that still has a next level gets
        // no entry here at all.
        if (k == kGrammarLevels) {
            if (node.kind == StepKind::keyword || !r.nextlevel) list.add_carriage_return();
        } else if (!r.nextlevel) {
            // A childless first-level configuration word is not offered Enter unless it is an edit
            // entry.
            if (k > 1 || mode == CliMode::Operational || edit_entry) list.add_carriage_return();
        } else {
            if (edit_entry) list.add_carriage_return();
            const bool under_level2_value = k == 2 && node.kind == StepKind::placeholder;
            for (const Child& c : children_of(sim, k + 1, r.index)) {
                // Elsewhere, only edit hides leaf statements.
                bool shown = !c.leaf_stmt || !edit;
                if (under_level2_value)
                    shown = (c.leaf_stmt && !edit) || (!c.leaf_stmt && c.nextcmd_same_hierarchy) ||
                            (!c.leaf_stmt && serial_value(node.word));
                if (shown) list.add_row(c.command, c.command_desc);
            }
        }
    }
    sim.statement.cmd_output = list.text();
}

}  // namespace trallis
