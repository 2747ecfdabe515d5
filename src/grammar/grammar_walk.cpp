/*
 * Matches the words of a prepared line against the grammar tables, one level per word.
 * grammar_walk drives the walk: for each word, typed_word_rows runs grammar_lookup with the word
 * as a prefix pattern. One row makes a keyword step; none makes it fall back to placeholder_step,
 * which offers the word to each "<...>" row through the value checks; two or more end the walk as
 * ambiguous. Each matched row's index is pushed onto the parent chain, whose last entry selects
 * the rows of the next level. keep_walk_words copies a finished walk's words and bracket word into
 * sim.statement.
 */
#include "grammar/grammar_walk.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "grammar/value_checks.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The order of these columns is the order read_row reads them by position, 0 to 10; changing one
// means changing the other.
constexpr const char* kColumns =
    "\"index\", ref, command, command_desc, nextlevel, leaf_stmt, nextcmd_same_hierarchy, "
    "routvar1, routvar2, routvar3, routvar4";

// The lookup text of each level: fixed, so each is prepared once and re-run.
const std::string& lookup_sql(int level) {
    // Built once, on first use. Slot 0 stays empty so a level indexes its own text directly. Level
    // 1 filters by commandmode and by ref as the device kind; deeper levels filter by ref as the
    // parent index only.
    static const std::array<std::string, kGrammarLevels + 1> texts = [] {
        std::array<std::string, kGrammarLevels + 1> t{};
        t[1] = std::string("SELECT ") + kColumns +
               " FROM commands1 WHERE command LIKE ? AND commandmode = ? AND ref = ?"
               " ORDER BY \"index\"";
        for (int k = 2; k <= kGrammarLevels; ++k)
            t[k] = std::string("SELECT ") + kColumns + " FROM commands" + std::to_string(k) +
                   " WHERE command LIKE ? AND ref = ? ORDER BY \"index\"";
        return t;
    }();
    // There is no range check here: callers must pass 1..kGrammarLevels, as grammar_lookup ensures
    // before it calls.
    return texts[static_cast<std::size_t>(level)];
}

GrammarRow read_row(const DbRow& r) {
    GrammarRow g;
    // Narrowed to int16 because parent chains and GrammarStep rows carry indexes in that width.
    g.index = static_cast<std::int16_t>(r.integer(std::size_t{0}));
    g.ref = r.integer(std::size_t{1});
    g.command = r.text(std::size_t{2});
    g.command_desc = r.text(std::size_t{3});
    g.nextlevel = r.flag(std::size_t{4});
    g.leaf_stmt = r.flag(std::size_t{5});
    g.nextcmd_same_hierarchy = r.flag(std::size_t{6});
    // Positions 7 to 10 hold routvar1 to routvar4.
    for (std::size_t i = 0; i < 4; ++i) g.routvar[i] = r.text(7 + i);
    return g;
}

}  // namespace

std::vector<GrammarRow> grammar_lookup(Simulation& sim, int level, const std::string& pattern,
                                       const std::vector<std::int16_t>& parent_chain, CliMode mode,
                                       DeviceKind device_kind) {
    std::vector<GrammarRow> rows;
    // A level out of range, or a chain too short for it, gives an empty list rather than an
    // out-of-bounds read. For example, level 3 needs at least two entries and reads chain[1].
    if (level < 1 || level > kGrammarLevels) return rows;
    if (level > 1 && parent_chain.size() < static_cast<std::size_t>(level - 1)) return rows;
    const std::string& like = pattern;
    // A pattern the database layer will not accept yields no rows, which the walk treats like no
    // match.
    if (!sim.db.like_pattern_fits(like)) return rows;
    // The rows found for a word on an earlier key of the line (or an earlier
    // line) are kept until a table changes: the walk of each key reads only
    // its new word.
    const std::vector<DbRow>& found =
        level == 1 ? sim.db.query_kept(lookup_sql(level), like, std::string(cli_mode_code(mode)),
                                       stored_device_kind(device_kind))
                   // Every row has exactly one parent, so the nearest one implies the chain.
                   : sim.db.query_kept(lookup_sql(level), like,
                                       static_cast<std::int64_t>(
                                           parent_chain[static_cast<std::size_t>(level - 2)]));
    rows.reserve(found.size());
    for (const DbRow& r : found) rows.push_back(read_row(r));
    return rows;
}

std::vector<GrammarRow> grammar_lookup(Simulation& sim, int level, const std::string& pattern,
                                       const std::vector<std::int16_t>& parent_chain) {
    // Level 1 needs the real mode and device kind, so this overload serves deeper levels only.
    assert(level >= 2);
    // Below level 1 a row is found by its parent alone: the mode and kind
    // given here filter nothing.
    return grammar_lookup(sim, level, pattern, parent_chain, CliMode::Operational,
                          DeviceKind::Router);
}

std::vector<GrammarRow> typed_word_rows(Simulation& sim, int level, const std::string& word,
                                        const std::vector<std::int16_t>& parent_chain, CliMode mode,
                                        DeviceKind device_kind) {
    // A prefix match, so a full word can still match several rows: "vlan" would match both "vlan"
    // and "vlans" if both existed, and the walk would call it ambiguous.
    auto rows = grammar_lookup(sim, level, word + "%", parent_chain, mode, device_kind);
    std::erase_if(rows, [](const GrammarRow& r) { return r.is_end_marker(); });
    return rows;
}

std::optional<GrammarRow> placeholder_step(Simulation& sim, int level,
                                           const std::vector<std::int16_t>& parent_chain,
                                           const std::string& word, ValueContext& context) {
    if (level < 2) return std::nullopt;
    // Rows are tried in index order and the first that accepts wins; a refused row's check may
    // already have changed the context's message.
    for (GrammarRow& row : grammar_lookup(sim, level, "<%", parent_chain))
        if (identfier_syntax_validate(sim, context, row.command, word, level)) return std::move(row);
    return std::nullopt;
}

std::optional<GrammarRow> end_cmd_child(Simulation& sim, int level,
                                        const std::vector<std::int16_t>& parent_chain) {
    if (level < 2) return std::nullopt;
    auto rows = grammar_lookup(sim, level, "end_cmd", parent_chain);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<std::int16_t> parent_chain_of(const std::vector<GrammarStep>& steps) {
    std::vector<std::int16_t> chain;
    chain.reserve(steps.size());
    // Entry i is the index of the row matched at level i+1.
    for (const GrammarStep& s : steps) chain.push_back(s.row.index);
    return chain;
}

void keep_walk_words(Simulation& sim, const WalkResult& walk) {
    sim.statement.cmd_words = walk.words;
    sim.statement.bracket_word_level = walk.bracket_word_level;
    sim.statement.bracket_word_text = walk.bracket_word_text;
}

WalkResult grammar_walk(Simulation& sim, const std::vector<std::string>& words, CliMode mode,
                        DeviceKind device_kind, const WalkOptions& options) {
    WalkResult result;
    result.message = options.message;
    result.bracket_word_level = options.bracket_word_level;
    result.bracket_word_text = options.bracket_word_text;
    ValueContext context = result.context();

    // words[0] is the verb, so only the words after it are walked. For {"set","vlans","x"},
    // available is 2; a count of -1 or 5 both become 2.
    const int available = words.empty() ? 0 : static_cast<int>(words.size()) - 1;
    int count = options.count < 0 ? available : std::min(options.count, available);
    if (count <= 0) return result;
    const bool edit_verb = options.edit_stop && words[0] == "edit";

    std::vector<std::int16_t> chain;
    int k = 1;
    for (;;) {
        const std::string& word = words[static_cast<std::size_t>(k)];
        GrammarStep step;
        step.level = k;
        step.word = word;
        // chain holds the indexes of levels 1 to k-1, so the lookup is done under the row matched
        // at k-1.
        auto rows = typed_word_rows(sim, k, word, chain, mode, device_kind);
        if (rows.size() >= 2) {
            result.outcome = WalkOutcome::ambiguous;
            result.failed_level = k;
            return result;
        }
        if (rows.size() == 1) {
            step.row = std::move(rows.front());
            step.kind = StepKind::keyword;
        } else if (k == 1) {
            result.outcome = WalkOutcome::no_statement;
            result.failed_level = 1;
            return result;
        } else {
            // Set before any placeholder row is tried, so every value check at this level starts
            // from this text.
            if (!options.placeholder_message.empty()) result.message = options.placeholder_message;
            auto row = placeholder_step(sim, k, chain, word, context);
            if (!row) {
                result.outcome = WalkOutcome::no_identifier;
                result.failed_level = k;
                return result;
            }
            step.row = std::move(*row);
            step.kind = StepKind::placeholder;
        }

        // A keyword stores the table's full command, so a typed prefix such as "vla" is resolved
        // to the whole word.
        result.words[static_cast<std::size_t>(k - 1)] =
            step.kind == StepKind::keyword ? step.row.command : word;
        chain.push_back(step.row.index);
        result.steps.push_back(std::move(step));
        // Runs after the step is pushed, so the action sees it as steps.back() and can adjust
        // words or message before the next level.
        if (options.step_action && !options.step_action(result.steps.back(), result)) {
            result.outcome = WalkOutcome::ended_by_step;
            return result;
        }

        const GrammarStep& done = result.steps.back();
        // Reaching the requested count ends the walk as walked, even when the row has children.
        if (k == count) return result;  // walked
        // The last table: a keyword ends the walk whatever follows it.
        if (k == kGrammarLevels && done.kind == StepKind::keyword) return result;
        if (done.row.nextlevel) {
            // With the edit stop, "edit" may not descend past a leaf statement; the refused level
            // is the next one.
            if (edit_verb && done.row.leaf_stmt) {
                result.outcome = WalkOutcome::edit_into_leaf;
                result.failed_level = k + 1;
                return result;
            }
            if (k == kGrammarLevels) {  // no eleventh table to look in
                result.outcome = WalkOutcome::no_children;
                result.failed_level = k + 1;
                return result;
            }
            ++k;
            continue;
        }
        // A further word remains, but this row has no next level to match it against.
        result.outcome = WalkOutcome::no_children;
        result.failed_level = k + 1;
        return result;
    }
}

}  // namespace trallis
