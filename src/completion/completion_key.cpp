#include "completion/completion_key.h"

#include "completion/command_complete.h"
#include "completion/first_level.h"
#include "completion/help_list.h"
#include "completion/help_middle.h"
#include "completion/line_words.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// Configuration-mode lines whose further words the grammar completes.
bool completing_verb(const std::string& verb) {
    for (const char* v : {"edit", "set", "top", "run"})
        if (iequals(verb, v)) return true;
    return false;
}

// The second word of "quit", "exit" and "load", which take one option word.
std::string option_word(const std::vector<std::string>& words) {
    if (words.size() == 2 && (words[0] == "quit" || words[0] == "exit" || words[0] == "load")) {
        if (option_prefix("configuration-mode", words[1])) return "configuration-mode";
        if (option_prefix("override", words[1])) return "override";
    }
    return std::string(kCommandNotFound);
}

}  // namespace

CompletionKeyOutcome completion_key_outcome(Simulation& sim, char key, const std::string& raw_line) {
    CompletionKeyOutcome outcome;
    const std::string typed = typed_from_raw(raw_line);
    if (typed.empty()) return outcome;
    const std::vector<std::string> words = split_at_blanks(typed);

    const CliMode mode = sim.prompt.cli_mode;
    const std::string filled = Cmd_Fill_Level1(sim, mode, words[0]);
    std::string result;
    std::string spliced = typed;
    // The words after "run" are an operational command: they complete from
    // the operational grammar, without the configuration path.
    bool operational_run = false;
    if (filled != kCommandNotFound && filled != kAmbiguousCommand) {
        if (below_top(sim)) spliced = splice_edit_path(words[0], words, sim.prompt.edit_banner);
        const bool config = mode == CliMode::Configuration;
        operational_run = config && iequals(words[0], "run") && words.size() > 1;
        if (operational_run) {
            spliced = join_words(words, 1);
            result = command_complete(sim, CliMode::Operational, spliced, spliced);
        } else if (config && !completing_verb(words[0]) && words.size() > 1) {
            result = option_word(words);
        } else {
            result = command_complete(sim, mode, spliced, typed);
        }
    } else if (sim.statement.cmd_output.empty()) {
        result = filled;
    }

    const std::string& last = words.back();
    if (result == kAmbiguousCommand) {
        for (int i = 0; i < kAmbiguousBeeps; ++i) sim.observer->beep();
        sim.statement.cmd_output.clear();
        if (operational_run) {
            Help_CmdMiddle(sim, CliMode::Operational, spliced, spliced);
        } else {
            Help_CmdMiddle(sim, mode, spliced, typed);
        }
        outcome.append.append(kCrLf);
        outcome.append.append(kCrLf);
        outcome.append.append(kAmbiguousCommand);
        outcome.append += sim.statement.cmd_output;
        outcome.append.append(kCrLf);
        outcome.append += banner_and_prompt(sim);
        outcome.append += typed;
        outcome.insert_key = false;
    } else if (!result.empty() && result != kCommandNotFound && result != kIdentifier &&
               result != last) {
        // A line that already ends in a blank has no word under the caret to
        // complete; letters appended there would make a word of their own.
        const bool word_under_caret = !raw_line.empty() && raw_line.back() != ' ' &&
                                      raw_line.back() != '\t';
        // A word with a wildcard ("i%", "i_") matches a keyword it does not
        // literally begin, and a placeholder is no text to type: appending
        // the rest of either would garble the word.
        const bool completes_word =
            istarts_with(result, last) && !result.empty() && result.front() != '<';
        if (word_under_caret && completes_word) {
            outcome.append = result.size() > last.size() ? result.substr(last.size()) : std::string();
            if (key == ' ') {
                outcome.append += ' ';
            } else {
                outcome.insert_key = false;
            }
        }
    }
    sim.statement.cmd_output.clear();
    return outcome;
}

}  // namespace trallis
