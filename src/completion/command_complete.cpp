#include "completion/command_complete.h"

#include "completion/first_level.h"
#include "completion/help_list.h"
#include "grammar/grammar_walk.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

std::string command_complete(Simulation& sim, CliMode mode, const std::string& cmd_typed_banner,
                             const std::string& cmd_typed) {
    for (auto& w : sim.statement.cmd_words) w.clear();

    const std::string prepared = prepared_line(mode, cmd_typed_banner);

    // Still typing the first word.
    if (cmd_typed.find(' ') == std::string::npos) {
        if (!cmd_typed.empty() && is_alphanumeric(cmd_typed))
            return Cmd_Fill_Level1(sim, mode, cmd_typed);
        return std::string(kCommandNotFound);
    }

    const std::vector<std::string> line = split_at_blanks(prepared);
    // The grammar words after the verb, with a bracketed list made one word.
    JoinedLine joined = split_joined_line(join_words(line, 1));
    if (joined.words.size() == 1 && joined.words[0].empty()) return std::string(kCommandNotFound);
    std::vector<std::string> words = std::move(joined.words);
    words.insert(words.begin(), line.front());  // words[0] is the verb
    const int n = static_cast<int>(words.size()) - 1;

    std::vector<std::int16_t> chain;
    WalkResult walk;
    if (n >= 2) {
        const int count = n - 1;
        // The walk's own rules: a value leaves its slot empty, and cmd_output
        // tells how the keyword lookup of each level from 2 on went. A level's
        // lookup that finds nothing is marked "Command Not Found" before its
        // placeholders are tried, so that a value check may extend it.
        WalkOptions options;
        options.count = count;
        if (joined.group) {
            options.bracket_word_level = static_cast<int>(*joined.group) + 1;
            options.bracket_word_text = joined.group_text;
        }
        options.message = sim.statement.cmd_output;
        options.step_action = [count](const GrammarStep& step, WalkResult& r) {
            if (step.kind == StepKind::placeholder)
                r.words[static_cast<std::size_t>(step.level - 1)].clear();
            else if (step.level >= 2)
                r.message.clear();
            const bool deeper = step.level < count && step.level < kGrammarLevels &&
                                step.row.nextlevel;
            if (deeper) r.message = std::string(kCommandNotFound);
            return true;
        };
        walk = grammar_walk(sim, words, mode, sim.device.dev_type, options);
        keep_walk_words(sim, walk);
        sim.statement.cmd_output = walk.message;
        switch (walk.outcome) {
        case WalkOutcome::walked:
            break;
        case WalkOutcome::ambiguous:
            if (walk.failed_level == 1) return std::string(kAmbiguousCommand);
            sim.statement.cmd_output = std::string(kAmbiguousCommand);
            return std::string(kCommandNotFound);
        case WalkOutcome::no_children:
            if (walk.failed_level == 2) return {};
            return std::string(kCommandNotFound);
        default:  // no_statement, no_identifier
            return std::string(kCommandNotFound);
        }
        if (n > kGrammarLevels) return std::string(kCommandNotFound);
        const GrammarStep& last = walk.steps.back();
        if (!last.row.nextlevel) return last.level == 1 ? std::string() : std::string(kCommandNotFound);
        chain = parent_chain_of(walk.steps);
    }

    // The last word, at level n under the walked chain. A last word that was
    // only a bracket ("[" opening a list) is empty here: there is nothing to
    // complete, and as a pattern it would match every row of its level.
    const std::string& word = words[static_cast<std::size_t>(n)];
    if (word.empty()) return std::string(kCommandNotFound);
    std::vector<GrammarRow> rows = typed_word_rows(sim, n, word, chain, mode, sim.device.dev_type);
    if (rows.size() == 1) {
        if (n == 1) sim.statement.cmd_words[0] = rows.front().command;
        if (words.front() == "edit" && rows.front().leaf_stmt) return std::string(kCommandNotFound);
        return rows.front().command;
    }
    if (rows.size() > 1) return std::string(kAmbiguousCommand);
    if (n == 1) return std::string(kCommandNotFound);
    // A value check's refusal text is no output of the completion: cmd_output
    // keeps what the walk left there.
    ValueContext context = walk.context();
    const bool value = placeholder_step(sim, n, chain, word, context).has_value();
    return std::string(value ? kIdentifier : kCommandNotFound);
}

}  // namespace trallis
