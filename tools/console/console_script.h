// The scripts of trallis-console: every character is a key typed, a newline
// is Enter, and braces name the other keys, the timer ticks and the simulator
// window's actions.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace trallis {

class Console;
struct Simulation;

struct ScriptStep {
    enum class Kind { keys, up, down, left, right, home, end, del, paste, tick, action };
    Kind kind = Kind::keys;
    // Kind::keys: the character codes of a run of keys typed one after the
    // other (Enter as 13), so that a long script costs about a byte a key.
    std::string keys;
    int count = 1;         // Kind::tick: how many ticks
    std::string action;    // Kind::action: "load-config", "reopen", ...
    std::string argument;  // Kind::action: its path or device name; Kind::paste: the text
};

// Reads a script; false with `error` set when it names an unknown key or
// action, or has an unclosed brace.
bool parse_script(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);

// A window action of a script: returns the text of a message box it raised
// ("" for none).
using ScriptAction = std::function<std::string(const std::string& argument)>;

struct ScriptHooks {
    std::map<std::string, ScriptAction> actions;  // by action name
    std::function<void()> tick;                   // before each progress tick (the clock)
    std::function<void(const std::string&)> message;  // a message box raised
};

// Runs the steps against the console.
void run_script(Console& console, const std::vector<ScriptStep>& steps, const ScriptHooks& hooks);

// The console text with LF line ends.
std::string with_lf(const std::string& text);

}  // namespace trallis
