#include "cli/console.h"

#include <exception>
#include <string>
#include <utility>

#include "cli/command_history.h"
#include "simulation/error_boundary.h"
#include "cli/config_navigation.h"
#include "cli/config_verbs.h"
#include "cli/console_keys.h"
#include "cli/progress_timer.h"
#include "cli/rename_annotate.h"
#include "cli/simulator_session.h"
#include "cli/statement_parser.h"
#include "completion/line_words.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/console_device.h"
#include "simulation/simulation.h"
#include "store/delete_comment.h"
#include "store/host_names.h"

namespace trallis {

namespace {

// The question of `delete` is this long; its answer follows it on the line.
constexpr std::size_t kDeleteQuestionLength = 50;

// The help shown for `?` while the delete question waits.
constexpr std::string_view kDeleteAnswerHelp =
    "\r\nPossible completions:"
    "\r\nno       Don't delete everything under this level"
    "\r\nyes      Delete everything under this level"
    "\r\nDelete everything under this level? [yes, no] (no)";

// The accepted words of the last statement: cmd_words up to the first empty one.
std::string accepted_words(const Simulation& sim) {
    std::string out = sim.statement.cmd_words[0];
    for (std::size_t i = 1;
         i < sim.statement.cmd_words.size() && !sim.statement.cmd_words[i].empty(); ++i)
        out += " " + sim.statement.cmd_words[i];
    return trim(out);
}

// ---- running a line ---------------------------------------------------------

// The answer typed after the delete question, which it ends: "yes" (in any
// letter case) deletes everything under the current level. The answer goes
// into the history as typed.
std::string take_delete_answer(Simulation& sim) {
    // The answer follows the question on its line; a line shortened into
    // the question holds no answer.
    const std::string_view current = sim.console.last_line();
    // Blanks around the answer go; a Tab is no blank.
    std::string line = current.size() > kDeleteQuestionLength
                           ? trim_blanks(current.substr(kDeleteQuestionLength))
                           : std::string();
    sim.statement.delete_confirm_pending = false;
    const bool yes = iequals(line, "yes");
    if (yes)
        delete_config(sim, join_words(banner_path_words(sim.prompt.edit_banner)),
                      sim.prompt.edit_banner);
    record_command(sim, line);
    // "yes" in any letter case, or exactly "no", is an answer; any other
    // line ("NO" included) is taken as a typed line.
    return yes ? std::string("yes") : line;
}

// The line typed after the prompt, blanks collapsed, put into the history.
std::string take_typed_line(Simulation& sim) {
    std::string line = typed_line(sim);
    record_command(sim, line);
    return line;
}

// `quit` on a device reached by telnet: the console goes back to the device
// the telnet started from, under the name it holds now (a rollback or a
// `load override` during the session may have renamed it); its login rows go
// by the name they were written with.
void end_telnet(Simulation& sim) {
    close_telnet_session(sim);
    std::string origin_host = sim.telnet.telnet_origin_hostname;
    for (const auto& row : sim.network.dev_list)
        if (!row[0].empty() && row[0] == sim.telnet.telnet_origin_devname) origin_host = row[1];
    switch_console_device(sim, sim.telnet.telnet_origin_devname, origin_host, CliMode::Operational);
    sim.statement.cmd_output = "Connection closed.";
}

void enter_configuration_mode(Simulation& sim) {
    sim.prompt.enter_mode(CliMode::Configuration);
    sim.statement.cmd_output = "Entering into Configuration Mode";
}

// A line typed at the ">" prompt: an operational command, run through the
// parser and its handlers; `quit` and `configure` change the console itself.
// False when the line left the console with nothing more to show: `quit`
// without a telnet clears it down to the prompt.
[[nodiscard]] bool run_operational_line(Simulation& sim, const std::string& line) {
    if (line.empty() || !statementpath_check(sim, CliMode::Operational, line)) return true;
    const std::string accepted = accepted_words(sim);
    if (accepted == "quit" && !sim.telnet.telnet_active) {
        console_replace(sim, sim.prompt.cli_prompt);
        return false;
    }
    if (accepted == "quit") {
        end_telnet(sim);
    } else if (iequals(accepted, "configure") && sim.prompt.prompt_char == ">") {
        enter_configuration_mode(sim);
    }
    return true;
}

// A line typed at the "#" prompt: its first word chooses the verb's handler.
void run_configuration_line(Simulation& sim, const std::string& line) {
    const std::vector<std::string> words = words_of(line);
    if (words.empty()) return;
    if (configmode_topcheck(sim, words[0])) {
        if (VerbHandler handler = config_verb_handler(sim.statement.cmd_words[0]))
            handler(sim, line);
    } else if (sim.statement.cmd_output.empty()) {
        sim.statement.cmd_output =
            line == "configure" ? "Command not supported in this mode" : "Command not Supported";
    }
}

// What the line leaves on the console: its output, then the banner and the
// prompt. The output goes into the console text as it stands, never copied
// into a text of its own first.
void show_line_outcome(Simulation& sim, const std::string& line, const std::string& delete_note) {
    // A ping or telnet under way shows its first line; its ticks show the
    // rest and then the prompt.
    if (sim.progress.ping_running || sim.progress.telnet_connecting) {
        console_append(sim, {kCrLf, sim.statement.cmd_output});
        return;
    }
    const bool config_mode = !sim.prompt.edit_banner.empty();
    if (sim.statement.cmd_output.empty()) {
        console_append(sim, {kCrLf, banner_and_prompt(sim)});
    } else if (sim.statement.delete_confirm_pending) {
        // The delete verb asked its question (whatever the verb's spelling):
        // the question waits on its line for the answer.
        console_append(sim, {kCrLf, sim.statement.cmd_output});
    } else if (config_mode && (line == "yes" || line == "no")) {
        // The answers of the delete question are no commands: the refusal
        // that their words got is not shown, typed after the question or not;
        // what the delete itself had to say is.
        if (!delete_note.empty()) console_append(sim, {kCrLf, delete_note});
        console_append(sim, {kCrLf, banner_and_prompt(sim)});
    } else {
        console_append(sim, {kCrLf, sim.statement.cmd_output, kCrLf, banner_and_prompt(sim)});
    }
    sim.statement.cmd_output.clear();
}

}  // namespace

// ---- reading and printing the console -------------------------------------

std::string raw_typed_line(const Simulation& sim) {
    const std::string_view line = sim.console.last_line();
    if (line.find(sim.prompt.cli_prompt) == std::string_view::npos) return {};
    return std::string(line.substr(sim.prompt.cli_prompt.size()));
}

std::string typed_line(const Simulation& sim) { return typed_from_raw(raw_typed_line(sim)); }

std::size_t typed_line_start(const Simulation& sim) {
    const ConsoleText& text = sim.console;
    if (sim.progress.ping_running || sim.progress.telnet_connecting || sim.config.opening_failed)
        return text.size();
    const std::string_view line = text.last_line();
    const std::size_t line_start = text.size() - line.size();
    std::size_t before_typing = 0;
    if (sim.statement.delete_confirm_pending)
        before_typing = kDeleteQuestionLength;
    else if (line.find(sim.prompt.cli_prompt) != std::string_view::npos)
        before_typing = sim.prompt.cli_prompt.size();
    else
        return text.size();
    return line_start + std::min(before_typing, line.size());
}

void console_append(Simulation& sim, std::string_view text) { console_append(sim, {text}); }

void console_append(Simulation& sim, std::initializer_list<std::string_view> pieces) {
    const std::size_t from = sim.console.size();
    sim.console.append(pieces);
    if (sim.console.size() == from) return;
    sim.observer->console_appended(std::string_view(sim.console.str()).substr(from));
}

void console_replace(Simulation& sim, std::string text) {
    sim.console.replace(std::move(text));
    sim.observer->console_replaced(0);
}

// ---- keys ---------------------------------------------------------------------

const std::string& Console::text() const { return sim_.console.str(); }

template <typename Action>
void Console::guarded(Action&& action) {
    const ActionResult result = run_guarded(sim_, "Console", std::forward<Action>(action));
    if (!result.refused()) return;
    if (sim_.config.opening_failed) return show_failure(result.message);
    // The texts are back as they were before the failed line: the names that
    // the prompt and the device list show follow them back.
    try {
        host_names_follow_text(sim_);
    } catch (const std::exception& e) {
        sim_.log->refused("Console", std::string("the host names could not be read again: ") + e.what());
    }
    show_failure(result.message);
}

void Console::show_failure(const std::string& message) {
    if (sim_.progress.ping_running) end_ping(sim_);
    if (sim_.progress.telnet_connecting) {
        sim_.progress.telnet_connecting = false;
        sim_.observer->progress_timer(false);
    }
    sim_.statement.delete_confirm_pending = false;
    sim_.statement.cmd_output.clear();
    console_append(sim_, {kCrLf, message, kCrLf, banner_and_prompt(sim_)});
}

void Console::key_press(char code) {
    guarded([&] { handle_key(code); });
}

void Console::key_up() {
    guarded([&] { handle_up(); });
}

void Console::key_down() {
    guarded([&] { handle_down(); });
}

// After a failed opening no network stands to take a line: keys type plain
// characters on the last line, and Enter answers that the simulation could
// not be opened.
void Console::key_without_simulation(char code) {
    if (code == kKeyEnter) {
        console_append(sim_, std::string(kCrLf) + kNotOpenedMessage + std::string(kCrLf));
    } else if (code == kKeyBackspace) {
        if (sim_.console.last_line().empty()) return;
        sim_.console.erase_last();
        sim_.observer->console_replaced(sim_.console.size());
    } else if (static_cast<unsigned char>(code) >= 32 && code != 127) {
        console_append(sim_, std::string_view(&code, 1));
    }
}

void Console::handle_key(char code) {
    if (sim_.config.opening_failed) return key_without_simulation(code);
    const bool busy = sim_.progress.ping_running || sim_.progress.telnet_connecting;
    // An empty console (nothing shown yet) interprets no key.
    const bool interpreted = !sim_.console.empty() && !busy;
    const bool caret_at_end = caret() == sim_.console.size();
    switch (code) {
    case kKeyEnter:
        // The whole line runs, wherever the caret stands.
        caret_to_end();
        if (interpreted) return run_line();
        console_append(sim_, kCrLf);
        return;
    case kKeyBackspace:
        if (interpreted && !caret_at_end) return backspace_at_caret();
        if (interpreted) return backspace();
        sim_.console.erase_last();
        sim_.observer->console_replaced(sim_.console.size());
        return;
    case kKeyCtrlC:
        if (sim_.progress.ping_running) stop_ping();
        return;
    case ' ':
        // Completion is of the last word: a blank typed inside the line is
        // just a blank.
        if (interpreted && !caret_at_end) break;
        [[fallthrough]];
    case kKeyTab: {
        if (interpreted) {
            // Completion works on the whole line and leaves the caret at its end.
            caret_to_end();
            if (!completion_key(sim_, code)) return;
        }
        break;
    }
    case '?':
        if (interpreted) {
            caret_to_end();
            return help_key();
        }
        break;
    default:
        if (static_cast<unsigned char>(code) < 32 || code == 127) return;
        break;
    }
    insert_at_caret(std::string_view(&code, 1));
}

// Replaces `count` characters at `at` of the last line by `with`, which holds
// no line break: the rest of the line is cut and put back, so an edit costs
// the length of the line, never that of the text. The caret goes after
// `with`, and then the observer hears of the change.
void Console::edit_line(std::size_t at, std::size_t count, std::string_view with) {
    const std::string rest = sim_.console.str().substr(at + count);
    sim_.console.truncate(at);
    sim_.console.append({with, rest});
    set_caret(at + with.size());
    sim_.observer->console_replaced(at);
}

// Typed or pasted characters, without a line break, go in at the caret as
// one edit.
void Console::insert_at_caret(std::string_view chars) {
    const std::size_t at = caret();
    if (at == sim_.console.size()) return console_append(sim_, chars);
    edit_line(at, 0, chars);
}

void Console::backspace_at_caret() {
    const std::size_t at = caret();
    if (at > typed_line_start(sim_)) edit_line(at - 1, 1, {});
}

std::size_t Console::caret() const {
    const std::size_t size = sim_.console.size();
    if (caret_back_ == 0 || caret_text_size_ != size) return size;
    return std::max(size - std::min(caret_back_, size), typed_line_start(sim_));
}

void Console::set_caret(std::size_t offset) {
    const std::size_t size = sim_.console.size();
    caret_back_ = size - std::min(offset, size);
    caret_text_size_ = size;
}

void Console::move_caret(std::size_t offset) { set_caret(std::max(offset, typed_line_start(sim_))); }

void Console::key_left() {
    guarded([&] {
        const std::size_t at = caret();
        if (at > typed_line_start(sim_)) move_caret(at - 1);
    });
}

void Console::key_right() {
    guarded([&] { move_caret(caret() + 1); });
}

void Console::key_home() {
    guarded([&] { move_caret(typed_line_start(sim_)); });
}

void Console::key_end() {
    guarded([&] { caret_to_end(); });
}

void Console::key_delete() {
    guarded([&] {
        const std::size_t at = caret();
        if (at < sim_.console.size() && at >= typed_line_start(sim_)) edit_line(at, 1, {});
    });
}

void Console::click_at(std::size_t offset) {
    guarded([&] {
        if (offset >= typed_line_start(sim_) && offset <= sim_.console.size()) set_caret(offset);
    });
}

void Console::paste(std::string_view pasted) {
    // Each run between line breaks goes in as one edit, with one notice; each
    // line break is an Enter, run through the boundary as a typed one is.
    std::string run;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        if (c == '\r' || c == '\n') {
            insert_run(run);
            run.clear();
            if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
            key_press(kKeyEnter);
        } else if (c == '\t') {
            run += ' ';
        } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
            // Inserted as it stands: a pasted blank completes nothing, a
            // pasted `?` lists nothing.
            run += c;
        }
    }
    insert_run(run);
}

void Console::insert_run(std::string_view run) {
    if (!run.empty()) guarded([&] { insert_at_caret(run); });
}

void Console::backspace() {
    // The prompt may not be erased: a line no longer than the prompt keeps
    // what it has.
    if (sim_.console.working_line().size() <= sim_.prompt.cli_prompt.size()) return;
    sim_.console.erase_last();
    sim_.observer->console_replaced(sim_.console.size());
}

void Console::stop_ping() {
    end_ping(sim_);
    sim_.statement.cmd_output.clear();
    console_append(sim_, {kCrLf, banner_and_prompt(sim_)});
}

void Console::help_key() {
    if (sim_.statement.delete_confirm_pending) {
        sim_.statement.cmd_output = kDeleteAnswerHelp;
        console_append(sim_, {kCrLf, sim_.statement.cmd_output});
    } else {
        context_help_key(sim_);
    }
    sim_.statement.cmd_output.clear();
}

// Replaces the line being typed by the prompt and history line k.
void Console::show_recalled(int k) {
    caret_to_end();
    std::size_t start = 0;
    sim_.console.working_line(&start);
    sim_.console.truncate(start);
    sim_.console.append(sim_.prompt.cli_prompt +
                        sim_.history.hist_cmds[static_cast<std::size_t>(k)]);
    sim_.observer->console_replaced(start);
}

// Up and Down recall nothing while a question or a progress holds the
// console, nor before the first line ran or after a failed opening.
bool Console::recall_allowed() const {
    if (sim_.statement.delete_confirm_pending || sim_.progress.ping_running ||
        sim_.progress.telnet_connecting || sim_.config.opening_failed)
        return false;
    return !sim_.console.empty() && sim_.history.hist_started;
}

void Console::handle_up() {
    if (!recall_allowed()) return;
    if (auto k = history_up(sim_)) show_recalled(*k);
}

void Console::handle_down() {
    if (!recall_allowed()) return;
    if (auto k = history_down(sim_)) show_recalled(*k);
}

void Console::run_line() {
    const bool answer = sim_.statement.delete_confirm_pending;
    const std::string line = answer ? take_delete_answer(sim_) : take_typed_line(sim_);
    // The answer runs as a typed line too, whose refusal replaces the output.
    const std::string delete_note = answer ? std::exchange(sim_.statement.cmd_output, {}) : "";
    if (sim_.prompt.prompt_char == "#") {
        run_configuration_line(sim_, line);
    } else if (!run_operational_line(sim_, line)) {
        return;
    }
    show_line_outcome(sim_, line, delete_note);
}

void Console::progress_tick() {
    guarded([&] { console_append(sim_, trallis::progress_tick(sim_)); });
}

void Console::type(std::string_view keys) {
    for (char c : keys) key_press(c == '\n' ? kKeyEnter : c);
}

}  // namespace trallis
