// The grammar walk: typed words matched level by level against the grammar
// tables commands1..commands10. One walk serves the statement parser,
// completion and the help lists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grammar/grammar_row.h"
#include "grammar/value_context.h"
#include "simulation/cli_mode.h"
#include "simulation/device_kind.h"

namespace trallis {

struct Simulation;

constexpr int kGrammarLevels = 10;

enum class StepKind { keyword, placeholder };

// What the walk keeps for each matched level.
struct GrammarStep {
    int level = 0;          // 1..10
    std::string word;       // the typed word
    GrammarRow row;
    StepKind kind = StepKind::keyword;
};

enum class WalkOutcome {
    walked,          // every requested word matched
    no_statement,    // word 1 matched no row of commands1
    no_identifier,   // word k >= 2 matched no keyword and no placeholder accepted it
    ambiguous,       // word k matched two or more keyword rows
    edit_into_leaf,  // "edit" would move below a leaf statement
    no_children,     // a further word follows a row without children
    ended_by_step,   // the step action ended the walk
};

struct WalkResult {
    WalkOutcome outcome = WalkOutcome::walked;
    std::vector<GrammarStep> steps;  // the matched levels, in order
    int failed_level = 0;            // the level whose word was refused (0 when walked)
    // The resolved words: slot k-1 holds the row's command for a keyword at
    // level k, the typed word for a placeholder; slots past the walk are empty.
    CmdWords words{};
    // The text of the last placeholder step: the placeholder message as the
    // value checks left it (they may replace it or add to it).
    std::string message;
    // The word made from the line's bracket group, as the options gave it.
    int bracket_word_level = 0;
    std::string bracket_word_text;

    // What the value checks see at the walk's current word.
    ValueContext context() {
        return {words, message, bracket_word_level, bracket_word_text};
    }
};

struct WalkOptions {
    // Grammar words to walk (words 1..count); -1 walks all of them.
    int count = -1;
    // The parser's stop: with verb "edit", a leaf row may not be entered.
    bool edit_stop = false;
    // The result's message starts as this text.
    std::string message;
    // When not empty, the result's message becomes this text before the
    // placeholder rows of a level are tried (the value checks may extend or
    // replace it).
    std::string placeholder_message;
    // The level whose word the line preparation made from a bracket group
    // (0 none) and the text it stands for; the walk returns them beside its
    // words, for the value checks and for the caller.
    int bracket_word_level = 0;
    std::string bracket_word_text;
    // Runs after each match, before the walk goes deeper; it may change the
    // words and the message, which later value checks see. Returning false
    // ends the walk with `ended_by_step`.
    std::function<bool(const GrammarStep&, WalkResult&)> step_action;
};

// The rows of level k (1..10) whose command matches `pattern` (a LIKE pattern:
// case-insensitive, "%" and "_" wildcards, bound as a parameter) under the
// last row of the parent chain; at level 1 filtered by `mode` and
// `device_kind` instead. Ordered by Index.
std::vector<GrammarRow> grammar_lookup(Simulation& sim, int level, const std::string& pattern,
                                       const std::vector<std::int16_t>& parent_chain, CliMode mode,
                                       DeviceKind device_kind);
// The same at level k (2..10), where the parent chain alone decides.
std::vector<GrammarRow> grammar_lookup(Simulation& sim, int level, const std::string& pattern,
                                       const std::vector<std::int16_t>& parent_chain);

// The first placeholder row of level k (2..10) under the parent that accepts
// `word` through the value checks, tried in Index order; none when no row
// accepts it. The checks see the context's words and may leave a refusal
// message in it.
std::optional<GrammarRow> placeholder_step(Simulation& sim, int level,
                                           const std::vector<std::int16_t>& parent_chain,
                                           const std::string& word, ValueContext& context);

// The rows of level `level` that a typed word names: those whose command
// begins with it, never an end marker (a marker is no word one can type).
std::vector<GrammarRow> typed_word_rows(Simulation& sim, int level, const std::string& word,
                                        const std::vector<std::int16_t>& parent_chain, CliMode mode,
                                        DeviceKind device_kind);

// The end marker row under the parent at level k (2..10), if any.
std::optional<GrammarRow> end_cmd_child(Simulation& sim, int level,
                                        const std::vector<std::int16_t>& parent_chain);

// The Index values of the matched steps, in level order: the parent chain of
// the level after the last step.
std::vector<std::int16_t> parent_chain_of(const std::vector<GrammarStep>& steps);

// Walks words[1..] of a prepared word list (words[0] is the verb) in the
// given mode for the device kind, and returns the words it resolved (the
// bracket word beside them, as the options gave it) and the text of its
// placeholder steps; it writes neither cmd_words nor cmd_output.
// At most ten levels are walked: a keyword row at level 10 ends the walk
// whatever follows it.
WalkResult grammar_walk(Simulation& sim, const std::vector<std::string>& words, CliMode mode,
                        DeviceKind device_kind, const WalkOptions& options = {});

// Keeps what a walk resolved for the statement's handlers and the console:
// cmd_words, with the bracket word beside them.
void keep_walk_words(Simulation& sim, const WalkResult& walk);

}  // namespace trallis
