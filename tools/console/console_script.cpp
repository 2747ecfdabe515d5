/*
 * Turns a script text into a list of steps and plays them against a Console. parse_script walks
 * the text one character at a time: plain characters and line ends become typed keys, and each run
 * of them is merged into one keys step. Braced names go to parse_braced, which makes a special
 * key, a cursor move, a paste, a tick count or a window action checked against kActions.
 * run_script sends each step to the console's key methods or to the hooks, and with_lf stands
 * apart, dropping the CR of each CR LF pair.
 */
#include "console_script.h"

#include <array>
#include <charconv>
#include <string_view>

#include "cli/console.h"
#include "cli/pasted_text.h"

namespace trallis {

namespace {

// The actions a script may name, each with or without an argument.
constexpr std::array<std::pair<std::string_view, bool>, 6> kActions = {{
    {"load-config", true},
    {"load-lab", true},
    {"save-config", true},
    {"open-exported", true},
    {"select-device", true},
    {"reopen", false},
}};

// `inside` is the text between the braces. It is split at the first blank, so the argument keeps
// any later blanks: "load-config a b.cfg" gives name "load-config" and argument "a b.cfg".
bool parse_braced(std::string_view inside, ScriptStep& step, std::string& error) {
    const std::size_t blank = inside.find(' ');
    const std::string_view name = inside.substr(0, blank);
    const std::string_view arg =
        blank == std::string_view::npos ? std::string_view() : inside.substr(blank + 1);
    // Key names match only without an argument, so "{tab x}" falls through to the action search
    // and is refused as unknown.
    if (arg.empty()) {
        // tab, bs and ctrl-c become key codes, so parse_script joins them to the typed keys around
        // them; the cursor keys get kinds of their own.
        if (name == "tab") { step.keys.assign(1, kKeyTab); return true; }
        if (name == "bs") { step.keys.assign(1, kKeyBackspace); return true; }
        if (name == "ctrl-c") { step.keys.assign(1, kKeyCtrlC); return true; }
        if (name == "up") { step.kind = ScriptStep::Kind::up; return true; }
        if (name == "down") { step.kind = ScriptStep::Kind::down; return true; }
        if (name == "left") { step.kind = ScriptStep::Kind::left; return true; }
        if (name == "right") { step.kind = ScriptStep::Kind::right; return true; }
        if (name == "home") { step.kind = ScriptStep::Kind::home; return true; }
        if (name == "end") { step.kind = ScriptStep::Kind::end; return true; }
        if (name == "del") { step.kind = ScriptStep::Kind::del; return true; }
    }
    // The text is everything up to the first closing brace, so a pasted text cannot hold '}'.
    if (name == "paste") {
        if (arg.empty()) {
            error = "{paste} needs the text to paste";
            return false;
        }
        step.kind = ScriptStep::Kind::paste;
        step.argument = std::string(arg);
        return true;
    }
    // With no argument the count stays at its default of 1. from_chars must use up the whole
    // argument: "{tick 3}" gives 3, while "{tick 3x}" and "{tick -1}" fail. "{tick 0}" is
    // accepted.
    if (name == "tick") {
        step.kind = ScriptStep::Kind::tick;
        if (arg.empty()) return true;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), step.count);
        if (ec == std::errc() && end == arg.data() + arg.size() && step.count >= 0) return true;
        error = "bad tick count: {" + std::string(inside) + "}";
        return false;
    }
    for (const auto& [action, takes_argument] : kActions) {
        if (name != action) continue;
        // One comparison catches both mismatches: an action that needs an argument has none, or
        // "reopen" is given one.
        if (takes_argument == arg.empty()) {
            error = takes_argument ? "{" + std::string(name) + "} needs an argument"
                                   : "{" + std::string(name) + "} takes no argument";
            return false;
        }
        step.kind = ScriptStep::Kind::action;
        step.action = std::string(name);
        step.argument = std::string(arg);
        return true;
    }
    error = "unknown key or action: {" + std::string(inside) + "}";
    return false;
}

}  // namespace

// On false, `steps` keeps the steps read before the fault.
bool parse_script(const std::string& script, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        ScriptStep step;
        if (c == '{') {
            // "{{" types a literal '{'.
            if (i + 1 < script.size() && script[i + 1] == '{') {
                step.keys.assign(1, '{');
                ++i;
            } else {
                const std::size_t close = script.find('}', i + 1);
                if (close == std::string::npos) {
                    // The position is counted from 1.
                    error = "unclosed brace at character " + std::to_string(i + 1);
                    return false;
                }
                if (!parse_braced(std::string_view(script).substr(i + 1, close - i - 1), step, error))
                    return false;
                // The loop's ++i then moves past the closing brace.
                i = close;
            }
        } else if (c == '\r' && i + 1 < script.size() && script[i + 1] == '\n') {
            // The CR is skipped and the LF that follows gives the single Enter; a lone CR or LF
            // gives Enter too.
            continue;  // CR LF is one Enter
        } else if (c == '\n' || c == '\r') {
            step.keys.assign(1, kKeyEnter);
        } else {
            step.keys.assign(1, c);
        }
        // Keys in a row make one step.
        if (step.kind == ScriptStep::Kind::keys && !steps.empty() &&
            steps.back().kind == ScriptStep::Kind::keys)
            steps.back().keys += step.keys;
        else
            steps.push_back(std::move(step));
    }
    return true;
}

void run_script(Console& console, const std::vector<ScriptStep>& steps, const ScriptHooks& hooks) {
    for (const ScriptStep& step : steps) {
        switch (step.kind) {
        case ScriptStep::Kind::keys:
            for (const char key : step.keys) console.key_press(key);
            break;
        case ScriptStep::Kind::up:
            console.key_up();
            break;
        case ScriptStep::Kind::down:
            console.key_down();
            break;
        case ScriptStep::Kind::left:
            console.key_left();
            break;
        case ScriptStep::Kind::right:
            console.key_right();
            break;
        case ScriptStep::Kind::home:
            console.key_home();
            break;
        case ScriptStep::Kind::end:
            console.key_end();
            break;
        case ScriptStep::Kind::del:
            console.key_delete();
            break;
        case ScriptStep::Kind::paste: console.paste(pasted_bytes(step.argument)); break;
        case ScriptStep::Kind::tick:
            // A count of 0 does nothing. The tick hook runs before each progress_tick, so the
            // clock has already moved when the console ticks.
            for (int n = 0; n < step.count; ++n) {
                if (hooks.tick) hooks.tick();
                console.progress_tick();
            }
            break;
        case ScriptStep::Kind::action: {
            auto it = hooks.actions.find(step.action);
            // An unregistered action, or one registered with an empty function, becomes a message
            // instead of a call.
            const std::string message = it != hooks.actions.end() && it->second
                                            ? it->second(step.argument)
                                            : "{" + step.action + "} is not available";
            // An empty message means no box was raised, so nothing is reported.
            if (!message.empty() && hooks.message) hooks.message(message);
            break;
        }
        }
    }
}

// Only a CR directly followed by LF is dropped: "a\r\nb\r" becomes "a\nb\r".
std::string with_lf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace trallis
