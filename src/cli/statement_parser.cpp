#include "cli/statement_parser.h"

#include <algorithm>

#include "cli/statement_dispatch.h"
#include "grammar/grammar_walk.h"
#include "grammar/line_preparation.h"
#include "grammar/value_checks.h"
#include "grammar/value_context.h"
#include "platform/text_util.h"
#include "simulation/model_limits.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/statement_hierarchy.h"

namespace trallis {

namespace {

constexpr const char* kCannotMove = "Synatx error,cannot move to that hiererchy";

// Whether the walk resolved the keyword "poe" at some level.
bool names_poe(const WalkResult& walk) {
    for (const GrammarStep& step : walk.steps)
        if (step.kind == StepKind::keyword && iequals(step.row.command, "poe")) return true;
    return false;
}

// A model whose ports have no PoE, as its model_limits row says. (Only the
// switches' grammar has "poe"; a model the table lacks is not refused.)
bool model_without_poe(Database& db, const std::string& model) {
    const std::optional<ModelLimits> limits = model_limits(db, model);
    return limits && iequals(limits->poe_ports, "none");
}

}  // namespace

namespace {

class Parse {
public:
    Parse(Simulation& sim, CliMode mode, JoinedLine line)
        : sim_(sim),
          mode_(mode),
          words_(std::move(line.words)),
          // Word k of the list is the word of level k (word 0 is the verb).
          bracket_word_level_(static_cast<int>(line.group.value_or(0))),
          bracket_word_text_(std::move(line.group_text)),
          rename_like_(words_[0] == "rename" || words_[0] == "annotate"),
          changed_before_(sim.config.config_changed) {}

    // Walks the line, applies the rules at its end and dispatches the
    // statement they accept: true when it is accepted.
    bool run();

private:
    // The block path of level k: the words before it, with the word of level
    // k-1 unless that level is a leaf on a line of its own. Keywords stand as
    // the grammar holds them (a typed prefix names the same block), values as
    // typed.
    static std::string search_string(const WalkResult& r, int k) {
        if (k <= 2) return {};
        std::string path;
        for (int i = 0; i <= k - 3; ++i) {
            if (i > 0) path += ' ';
            path += r.words[static_cast<std::size_t>(i)];
        }
        const GrammarRow& before = r.steps[static_cast<std::size_t>(k - 2)].row;
        const GrammarRow& two_before = r.steps[static_cast<std::size_t>(k - 3)].row;
        if (!before.leaf_stmt || two_before.nextcmd_same_hierarchy)
            path += " " + r.words[static_cast<std::size_t>(k - 2)];
        return path;
    }

    // The word of level k as it is written into the text.
    static const std::string& word(const WalkResult& r, int k) {
        return r.words[static_cast<std::size_t>(k - 1)];
    }

    // The variables of `row` for the block of level k, with `value`. False
    // ends the statement, with its text in `message` (none for a rename).
    bool write_variables(const WalkResult& r, const GrammarRow& row, int k,
                         const std::string& value, std::string& message) {
        for (auto& v : sim_.statement.router_vbles) v.clear();
        find_rout_vbles(sim_, row);
        const std::string path = search_string(r, k);
        if (rename_like_) {
            return config_rename_check(sim_, sim_.statement.router_vbles, path, value);
        }
        // Only a value that goes into the text must keep the text whole;
        // names kept in tables alone may hold "Begin" or "End".
        const bool written =
            std::any_of(sim_.statement.router_vbles.begin(), sim_.statement.router_vbles.end(),
                        [](const std::string& v) { return !v.empty(); });
        // `value` is the word of level k, or empty after an end marker.
        const std::string text =
            value.empty() ? value : word_text(bracket_word_level_, bracket_word_text_, k, value);
        if (written && breaks_config_text(text)) {
            message = kNoIdentifier;
            return false;
        }
        config_modify(sim_, sim_.statement.router_vbles, path, text);
        return true;
    }

    // After a keyword row on which the statement ends: the hierarchy of that
    // level, then the variables of `row` (the last row, or its end marker).
    bool completion_steps(const WalkResult& r, const GrammarRow& row, const std::string& value) {
        sim_.statement.cmd_output.clear();
        const int n = static_cast<int>(r.steps.size());
        const GrammarRow& last = r.steps.back().row;
        if (n == 2) {
            const GrammarRow& r1 = r.steps[0].row;
            if (!r1.leaf_stmt) AddStatement(sim_, "");
        } else if (n == 3) {
            const GrammarRow& r1 = r.steps[0].row;
            const GrammarRow& r2 = r.steps[1].row;
            if (!r2.leaf_stmt && (r2.nextcmd_same_hierarchy || !r1.nextcmd_same_hierarchy))
                ChkForHieriarchy(sim_, r.words, last.nextcmd_same_hierarchy, last.leaf_stmt, 2);
        } else if (n >= 4) {
            ChkForHieriarchy(sim_, r.words, last.nextcmd_same_hierarchy, last.leaf_stmt, n - 1);
        }
        return write_variables(r, n == 1 ? last : row, n, value, sim_.statement.cmd_output);
    }

    // The work of each matched level while the walk goes down the line.
    bool step(const GrammarStep& step, WalkResult& r) {
        if (step.kind == StepKind::keyword) r.message.clear();
        if (step.kind == StepKind::keyword && step.row.is_placeholder()) {
            // A typed word that names a placeholder ("<", "<te", or the empty
            // word a lone "[" leaves) is a value like any other: it must pass
            // the value check, and the statement stores the word as typed.
            r.message = kNoIdentifier;
            ValueContext context = r.context();
            if (!identfier_syntax_validate(sim_, context, step.row.command, step.word, step.level))
                return false;
            r.words[static_cast<std::size_t>(step.level - 1)] = step.word;
        }
        if (step.level >= 2)
            ChkForHieriarchy(sim_, r.words, step.row.nextcmd_same_hierarchy, step.row.leaf_stmt,
                             step.level - 1);
        return write_variables(r, step.row, step.level, word(r, step.level), r.message);
    }

    // Walks the line through the grammar, the step action writing each
    // level's variables, and keeps the words it resolved.
    WalkResult walk_line();

    // True when the walk matched every word; refuses with the message of the
    // way it stopped otherwise.
    bool walked_whole(const WalkResult& walk);

    // The rules at the end of the line: true when they accept it; false with
    // the refusal's text in cmd_output (none for a rename refused) otherwise.
    bool end_of_words(const WalkResult& walk);
    // The line ends on a row without children: a keyword completes the
    // statement with its own variables.
    bool end_on_leaf_row(const WalkResult& walk, bool keyword);
    // The line ends on a row with children: their end marker, if there is
    // one, completes the statement; else the statement is incomplete.
    bool end_above_children(const WalkResult& walk, bool keyword);

    bool is_edit() const { return words_[0] == "edit"; }

    // Refuses with `message` (cmd_output kept when none). The candidate
    // text's edits of the statement are never written then.
    bool refuse(const char* message = nullptr) {
        if (message) sim_.statement.cmd_output = message;
        return false;
    }

    Simulation& sim_;
    CliMode mode_;
    std::vector<std::string> words_;
    int bracket_word_level_;  // the level of the word made from a bracket group, 0 none
    std::string bracket_word_text_;
    bool rename_like_;
    bool changed_before_;  // the flag before the walk, for a refusal after it
};

bool Parse::run() {
    const WalkResult walk = walk_line();
    // The refusal goes by the keyword the walk resolved, not by letters
    // anywhere in the line ("description poetry" is no PoE statement).
    if (names_poe(walk) && model_without_poe(sim_.db, sim_.device.dev_model))
        return refuse("POE command is not supported for this device");
    if (!walked_whole(walk) || !end_of_words(walk)) return false;
    // Accepted: the placeholder step's text is no message of this statement.
    sim_.statement.cmd_output.clear();
    return statement_dispatch(sim_, changed_before_);
}

WalkResult Parse::walk_line() {
    WalkOptions options;
    options.edit_stop = true;
    options.placeholder_message = kNoIdentifier;
    options.bracket_word_level = bracket_word_level_;
    options.bracket_word_text = bracket_word_text_;
    options.step_action = [this](const GrammarStep& s, WalkResult& r) { return step(s, r); };
    WalkResult walk = grammar_walk(sim_, words_, mode_, sim_.device.dev_type, options);
    // What the walk resolved stays for the dispatch, the console and the
    // navigation, also after a refusal; its text is the statement's so far.
    keep_walk_words(sim_, walk);
    sim_.statement.cmd_output = walk.message;
    return walk;
}

bool Parse::walked_whole(const WalkResult& walk) {
    switch (walk.outcome) {
        case WalkOutcome::walked: break;
        case WalkOutcome::no_statement: return refuse("syntax error, expecting <Statement>.");
        case WalkOutcome::ambiguous: return refuse("Ambigiuos Command");
        case WalkOutcome::no_identifier: return refuse();  // the placeholder step's text
        case WalkOutcome::edit_into_leaf: return refuse(kCannotMove);
        case WalkOutcome::no_children: {
            const GrammarStep& last = walk.steps.back();
            if (last.row.is_placeholder() && last.level < kGrammarLevels) return refuse();
            return refuse("Command Not Found");
        }
        case WalkOutcome::ended_by_step: return refuse();
    }
    if (walk.steps.empty()) return refuse("syntax error, expecting <Statement>.");
    return true;
}

bool Parse::end_of_words(const WalkResult& walk) {
    const GrammarStep& last = walk.steps.back();
    // A placeholder row reached by a typed word holds a value all the same.
    const bool keyword = last.kind == StepKind::keyword && !last.row.is_placeholder();
    // The last table: nothing further to decide.
    if (keyword && last.level == kGrammarLevels) return true;
    return last.row.nextlevel ? end_above_children(walk, keyword) : end_on_leaf_row(walk, keyword);
}

bool Parse::end_on_leaf_row(const WalkResult& walk, bool keyword) {
    const GrammarStep& last = walk.steps.back();
    const bool into_leaf = is_edit() && last.row.leaf_stmt;
    if (keyword) {
        if (into_leaf) return refuse(kCannotMove);
        return completion_steps(walk, last.row, word(walk, last.level));
    }
    if (last.level == kGrammarLevels && into_leaf) return refuse(kCannotMove);
    return true;
}

bool Parse::end_above_children(const WalkResult& walk, bool keyword) {
    const GrammarStep& last = walk.steps.back();
    const int n = last.level;
    std::optional<GrammarRow> end;
    if (n < kGrammarLevels) end = end_cmd_child(sim_, n + 1, parent_chain_of(walk.steps));
    if (end && keyword) return completion_steps(walk, *end, "");
    if (end) {
        sim_.statement.cmd_output.clear();
        return write_variables(walk, *end, n, "", sim_.statement.cmd_output);
    }
    if (is_edit() && last.row.leaf_stmt) return refuse(kCannotMove);
    if (words_[0] == "set" || last.row.nextcmd_same_hierarchy) return refuse("Incomplete Command");
    return true;
}

}  // namespace

bool statementpath_check(Simulation& sim, CliMode mode, const std::string& cmd_typed) {
    sim.statement.hierarchy_lines.assign(1, std::string());
    for (auto& w : sim.statement.cmd_words) w.clear();

    JoinedLine line = split_joined_line(prepared_line(mode, cmd_typed));
    if (line.words.size() < 2) {
        // A verb alone names no statement.
        sim.statement.cmd_output = "syntax error, expecting <Statement>.";
        return false;
    }
    // The statement's edits of the candidate text wait in memory: written
    // once when it is accepted, taken back when it is refused or fails.
    StatementEdits edits(sim);
    // One transaction for the whole statement: its lookups share one read
    // lock, and the tables change all together or not at all.
    Transaction transaction(sim.db);
    const bool accepted = Parse(sim, mode, std::move(line)).run();
    transaction.commit();
    return accepted;
}

bool statementpath_check(Simulation& sim, const std::string& cmd_typed) {
    return statementpath_check(sim, sim.prompt.cli_mode, cmd_typed);
}

}  // namespace trallis
