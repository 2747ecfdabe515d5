/*
 * Handles `?` typed directly after a partial word. The words between the verb and the last word
 * are walked to get the chain of parent rows. Rows of the last word's level that begin with it are
 * then looked up under that chain, and when none match, a placeholder row that accepts the word as
 * a value is tried. A unique match or an accepted value is recorded in cmd_words. Every path after
 * the one-word case ends in finish(), so an empty search still yields a closed list.
 */
#include "completion/help_middle.h"

#include "completion/first_level.h"
#include "completion/help_list.h"
#include "grammar/grammar_walk.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

void Help_CmdMiddle(Simulation& sim, CliMode mode, const std::string& cmd_typed_banner,
                    const std::string& cmd_typed) {
    for (auto& w : sim.statement.cmd_words) w.clear();
    const std::string prepared = prepared_line(mode, cmd_typed_banner);
    const std::vector<std::string> words = split_at_blanks(prepared);

    // Setting conf_prefix_help makes Help_Conf_FirstLevel list the verbs beginning with the word
    // rather than the top of the hierarchy.
    if (mode == CliMode::Configuration && cmd_typed.find(' ') == std::string::npos) {
        sim.statement.conf_prefix_help = true;
        Help_Conf_FirstLevel(sim, cmd_typed);
        return;
    }

    HelpList list;
    // `n` is both the index of the last word and its grammar level. For "set system ho", n is 2,
    // only "system" is walked, and level 2 is searched for "ho%".
    const int n = static_cast<int>(words.size()) - 1;
    const bool edit = words.front() == "edit";
    auto finish = [&] { sim.statement.cmd_output = list.text(); };
    // Only the verb was typed, so nothing is listed.
    if (n < 1) return finish();

    std::vector<std::int16_t> chain;
    WalkResult walk;
    if (n >= 2) {
        // Under "edit" the walk does not go below a leaf keyword; a value
        // matched by a placeholder row does not stop it.
        WalkOptions options;
        options.count = n - 1;
        options.step_action = [edit](const GrammarStep& step, WalkResult&) {
            return !(edit && step.kind == StepKind::keyword && step.row.leaf_stmt &&
                     step.row.nextlevel);
        };
        walk = grammar_walk(sim, words, mode, sim.device.dev_type, options);
        keep_walk_words(sim, walk);
        // When nothing can follow the walked words, the list stays empty.
        if (walk.outcome != WalkOutcome::walked || n > kGrammarLevels ||
            !walk.steps.back().row.nextlevel)
            return finish();
        chain = parent_chain_of(walk.steps);
    }

    const std::string& word = words[static_cast<std::size_t>(n)];
    auto listed = [&](const GrammarRow& r) {
        if (!(r.leaf_stmt && edit)) list.add_row(r.command, r.command_desc);
    };
    const std::vector<GrammarRow> rows =
        grammar_lookup(sim, n, word + "%", chain, mode, sim.device.dev_type);
    // Only an unambiguous match fills the word slot.
    if (rows.size() == 1)
        sim.statement.cmd_words[static_cast<std::size_t>(n - 1)] = rows.front().command;
    for (const GrammarRow& r : rows) listed(r);
    // A value is tried only from level 2 on, where a walk supplies the chain and the context.
    if (rows.empty() && n >= 2) {
        // A value check's refusal text is no part of the help list.
        ValueContext context = walk.context();
        if (auto r = placeholder_step(sim, n, chain, word, context)) {
            sim.statement.cmd_words[static_cast<std::size_t>(n - 1)] = word;
            listed(*r);
        }
    }
    finish();
}

}  // namespace trallis
