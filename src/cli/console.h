// The console of the simulator window: the keys the learner types, the lines
// they run and the text they leave.
//
// The text itself lives in the simulation (`sim.console`), so that every part
// of the engine that prints (loads, the diagram's device pick, the progress
// timer) reaches it; this class holds the key rules. Keys are never queued:
// where a key's own character must not stay (Enter, `?`, a completed Tab),
// the text is left exactly as it would be once the character were removed.
//
// Every change of the text is reported to `sim.observer` (console_appended or
// console_replaced), after the key or tick has been handled completely.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace trallis {

struct Simulation;

// Character codes of the keys that the console interprets.
inline constexpr char kKeyCtrlC = 3;
inline constexpr char kKeyBackspace = 8;
inline constexpr char kKeyTab = 9;
inline constexpr char kKeyEnter = 13;

class Console {
public:
    explicit Console(Simulation& sim) : sim_(sim) {}

    // The whole console text, lines separated by CR LF.
    const std::string& text() const;

    // A key press with its character code: Enter (13), Backspace (8), Tab (9),
    // Ctrl+C (3), a blank, `?` or any printable character. Other control
    // characters are ignored.
    void key_press(char code);
    // The arrow keys Up and Down (command history).
    void key_up();
    void key_down();

    // The keys that move the caret on the typed line, and Delete, which
    // deletes the character after it. The caret never enters the prompt or
    // an earlier line, and stays at the end while a ping or a telnet
    // connection runs.
    void key_left();
    void key_right();
    void key_home();  // to just after the prompt
    void key_end();
    void key_delete();
    // A click at `offset` of the text: moves the caret there when the offset
    // lies on the typed line; elsewhere the caret stays.
    void click_at(std::size_t offset);
    // Where the caret stands: an offset on the last line.
    std::size_t caret() const;

    // Pasted text, inserted at the caret: each line break (CR LF, CR or LF)
    // is an Enter, a tab is a blank, and the blanks and `?` are inserted as
    // they stand, without completion or help. The characters between two
    // line breaks go in as one edit, told to the observer once, so a paste
    // costs its length. While a ping or a telnet connection runs, the text
    // is handled as keys typed then are.
    void paste(std::string_view text);

    // One tick of the one-second progress timer of ping and telnet. Does
    // nothing when neither is in progress.
    void progress_tick();

    // Types a script of keys: every character is a key press, "\n" is Enter.
    // (Tests and the bench.)
    void type(std::string_view keys);

private:
    // Runs one key, tick or pasted run through the error boundary: a
    // database or file error ends it with a message on the console and the
    // prompt, and no progress left running.
    template <typename Action>
    void guarded(Action&& action);
    void show_failure(const std::string& message);
    void handle_key(char code);
    void key_without_simulation(char code);
    void edit_line(std::size_t at, std::size_t count, std::string_view with);
    void insert_at_caret(std::string_view chars);
    void insert_run(std::string_view run);
    void set_caret(std::size_t offset);
    void move_caret(std::size_t offset);
    void caret_to_end() { caret_back_ = 0; }
    void handle_up();
    void handle_down();
    bool recall_allowed() const;
    void show_recalled(int k);
    void run_line();
    void backspace();
    void backspace_at_caret();
    void stop_ping();
    void help_key();

    Simulation& sim_;
    // The caret, as the number of characters of the text after it, for a
    // text of `caret_text_size_` characters. Every other change of the text
    // (an append, the output of a line, a tick) changes its size: the caret
    // is then at the end, as a text box's caret goes after text added to it.
    std::size_t caret_back_ = 0;
    std::size_t caret_text_size_ = 0;
};

// ---- for everything that reads or prints the console ----------------------

// Where the line the learner may edit begins: just after the prompt when the
// last line holds `cli_prompt`, just after the delete question while it
// waits; the end of the text when no line is open for editing (no prompt,
// a ping or a telnet connection in progress, a failed opening).
std::size_t typed_line_start(const Simulation& sim);

// The line after the prompt: when the last line contains `cli_prompt`, the
// last line without as many leading characters as `cli_prompt` has;
// otherwise "". Untrimmed.
std::string raw_typed_line(const Simulation& sim);
// The raw typed line with tabs made blanks, runs of blanks collapsed to one
// and none left at either end: a leading blank or tab makes no empty first
// word.
std::string typed_line(const Simulation& sim);

// Appends to the console text and tells the observer.
void console_append(Simulation& sim, std::string_view text);
// Appends the pieces one after the other, as one text: the observer sees the
// appended text where the console holds it, so a large output is copied once,
// into the console.
void console_append(Simulation& sim, std::initializer_list<std::string_view> pieces);
// Replaces the whole console text and tells the observer.
void console_replace(Simulation& sim, std::string text);

}  // namespace trallis
