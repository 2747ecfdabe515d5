#include "completion/help_key.h"

#include "completion/first_level.h"
#include "completion/help_complete.h"
#include "completion/help_list.h"
#include "completion/help_middle.h"
#include "completion/line_words.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// The verbs whose lines the grammar lists in configuration mode.
bool statement_verb(const std::string& verb) {
    return verb == "set" || verb == "edit" || verb == "top" || verb == "rename" ||
           verb == "annotate";
}

// The help of a "run" line in configuration mode: the operational commands
// when "run" stands alone, else the help of the operational command typed
// after it, walked in operational mode.
void run_help(Simulation& sim, const std::string& help_line, const std::string& typed,
              bool run_alone) {
    if (run_alone) {
        Help_CmdLinePrompt(sim, CliMode::Operational);
        return;
    }
    std::string line = help_line;
    for (std::size_t at; (at = to_lower(line).find("run")) != std::string::npos;)
        line.erase(at, 3);
    line = std::string(trim_leading_blanks(line));
    help_CmdComplete(sim, CliMode::Operational, line, typed);
}

// A rename line asks what may stand after its "to": the help line puts the
// new name in place of the old one (the last two words before "to"), and the
// words become the path before "to" and what follows it. True when nothing
// follows "to" yet; the help line then stops before the old name.
bool rename_help_line(std::string& help_line, std::vector<std::string>& words) {
    RenameSplit parts;
    if (!split_rename_at_to(help_line, parts)) return false;
    const std::size_t keep = parts.before.size() >= 2 ? parts.before.size() - 2 : 0;
    if (parts.after.empty()) {
        help_line = parts.before.empty() ? std::string() : parts.before[0];
        for (std::size_t i = 1; i < keep; ++i) help_line += ' ' + parts.before[i];
    } else {
        help_line.clear();
        for (std::size_t i = 0; i < keep; ++i) help_line += parts.before[i] + ' ';
        help_line += parts.after;
    }
    words = {join_words(parts.before), parts.after};
    return parts.after.empty();
}

// The last line of a fixed answer, for lines that no help list covers.
std::string fixed_answer(const std::vector<std::string>& e, bool first_word_completed) {
    const std::size_t n = e.size();
    const std::string& first = e[0];
    if (first_word_completed && n == 1 && (first == "quit" || first == "exit"))
        return "configuration-mode";
    if (first_word_completed && n == 1 && first == "load") return "override";
    for (const char* v : {"delete", "commit", "rollback", "show", "up", "quit", "exit"})
        if (first == v) return "<Carriage Return>";
    if (n == 1) return option_prefix("save", first) ? "<File Name>" : std::string(kCommandsNotAvailable);
    if (option_prefix("configuration-mode", e[1]) || (n == 3 && option_prefix("override", e[1])))
        return "<Carriage Return>";
    if (n == 2 && option_prefix("override", e[1])) return "<File Name>";
    if (n == 2 && option_prefix("save", first)) return "<Carriage Return>";
    return std::string(kCommandsNotAvailable);
}

}  // namespace

std::string help_key_output(Simulation& sim, const std::string& raw_line) {
    std::string out(kCrLf);
    sim.statement.cmd_output.clear();
    const bool ends_in_blank = raw_line.empty() || raw_line.back() == ' ';
    const std::string typed = typed_from_raw(raw_line);
    std::vector<std::string> words = typed.empty() ? std::vector<std::string>{} : split_at_blanks(typed);
    const CliMode mode = sim.prompt.cli_mode;
    const std::string filled = Cmd_Fill_Level1(sim, mode, typed.empty() ? std::string() : words[0]);
    const bool resolves = filled != kCommandNotFound && filled != kAmbiguousCommand;
    const bool cm = mode == CliMode::Configuration;
    bool blank_after = false;
    bool to_marker = false;

    if (!typed.empty() && (resolves || words.size() == 1)) {
        words[0] = filled;
        std::string help_line = typed;
        // An operational command after "run" has no configuration path.
        if (below_top(sim) && words[0] != "run")
            help_line = splice_edit_path(words[0], words, sim.prompt.edit_banner);

        const std::string verb = words[0];
        if (verb == "rename") to_marker = rename_help_line(help_line, words);

        const bool verb_listed = !cm || statement_verb(verb);
        if (help_line.empty()) {
            Help_CmdLinePrompt(sim, mode);
        } else if (!verb_listed && (ends_in_blank || words.size() > 1)) {
            // Past a verb whose lines no list covers, only "run" has help.
            if (verb == "run") run_help(sim, help_line, typed, words.size() == 1);
        } else if (ends_in_blank) {
            help_CmdComplete(sim, mode, help_line, typed);
        } else {
            Help_CmdMiddle(sim, mode, help_line, typed);
        }
        blank_after = ends_in_blank && !help_line.empty();
        if (sim.statement.cmd_output.empty())
            sim.statement.cmd_output = fixed_help_list(fixed_answer(words, true));
    } else {
        if (typed.empty())
            Help_CmdLinePrompt(sim, mode);
        else
            sim.statement.cmd_output = fixed_help_list(fixed_answer(words, false));
        blank_after = !typed.empty() && ends_in_blank;
    }

    // "to" half typed: the only word that can stand there is "to" itself, so
    // whatever list the walk built for the words before it is dropped.
    if (to_marker && !ends_in_blank) sim.statement.cmd_output = fixed_help_list("to");

    out += sim.statement.cmd_output;
    out += kCrLf;
    out += banner_and_prompt(sim);
    out += typed;
    if (blank_after) out += ' ';
    sim.statement.cmd_output.clear();
    return out;
}

}  // namespace trallis
