/*
 * Builds an HTML page listing the commands the grammar accepts, per device kind and CLI mode.
 * command_lines treats the grammar's rows as a tree: level-1 rows are roots, and a deeper row
 * hangs under the row one level up whose index equals its ref. A depth-first walk emits one line
 * for each complete path, then sorts the lines by their words. commands_page writes the
 * configuration-mode verbs first, then an operational table and a configuration table for Router,
 * Switch and PC, dropping empty ones, with all text escaped for HTML.
 */
#include "commands_page.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace trallis::mkdb {

namespace {

// Escapes the four characters special in HTML text and quoted attributes, so "a<b" becomes
// "a&lt;b".
std::string html(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// An empty command is not counted as all digits, so it is treated as a keyword.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// What a command does: the description of its deepest keyword, passing over
// slot numbers and values, which only describe themselves.
std::string description_of(const std::vector<const SourceRow*>& path) {
    // Searches from the deepest row back toward the root, so for a path "vlan", "10" the
    // description of "vlan" is returned.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (!(*it)->is_placeholder() && !all_digits((*it)->command)) return (*it)->command_desc;
    // Reached only when every row is a placeholder or a number; the caller always passes a
    // non-empty path.
    return path.back()->command_desc;
}

}  // namespace

std::vector<CommandLine> command_lines(const GrammarBuilder& grammar, DeviceKind kind,
                                       CliMode mode) {
    // Keyed by the parent's level and index, taken from the child's level minus one and its ref;
    // each list keeps the grammar's row order.
    std::map<std::pair<int, std::int64_t>, std::vector<const SourceRow*>> children;
    std::vector<const SourceRow*> roots;
    for (const SourceRow& r : grammar.rows()) {
        if (r.kind != kind || r.mode != mode) continue;
        if (r.level == 1) roots.push_back(&r);
        else children[{r.level - 1, r.ref}].push_back(&r);
    }
    std::vector<CommandLine> out;
    std::vector<const SourceRow*> path;
    auto emit = [&](const std::string& description) {
        // Configuration-mode lines are shown with "set " before them.
        const std::string verb = mode == CliMode::Configuration ? "set " : "";
        out.push_back({verb + joined_commands(path), description});
    };
    auto visit = [&](auto& self, const SourceRow* row) -> void {
        path.push_back(row);
        // A row with no children ends a command.
        const auto it = children.find({row->level, row->index});
        if (it == children.end()) {
            emit(description_of(path));
        } else {
            for (const SourceRow* c : it->second) {
                // An end marker among the children means the path so far is itself a complete
                // command, listed at the marker's place while the other children go on extending
                // it.
                if (c->is_end_marker()) emit(description_of(path));
                else self(self, c);
            }
        }
        // Popping restores the path for the next sibling and for the caller's loop.
        path.pop_back();
    };
    for (const SourceRow* r : roots) visit(visit, r);
    // A stable sort keeps grammar order among lines with identical words.
    std::stable_sort(out.begin(), out.end(), [](const CommandLine& a, const CommandLine& b) {
        return a.words < b.words;
    });
    return out;
}

std::string commands_page(const GrammarBuilder& grammar) {
    static const std::pair<DeviceKind, const char*> kKinds[] = {
        {DeviceKind::Router, "Router"}, {DeviceKind::Switch, "Switch"}, {DeviceKind::Pc, "PC"}};
    std::string page =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"iso-8859-1\">\n"
        "<title>Supported Commands</title>\n"
        "<style>\nbody { font-family: sans-serif; font-size: 10pt; }\n"
        "table { border-collapse: collapse; margin-bottom: 1em; }\n"
        "td, th { padding: 2px 8px; text-align: left; vertical-align: top; }\n"
        "td.cmd { font-family: monospace; white-space: nowrap; }\n"
        "th { background: #dde4ee; }\n</style>\n</head>\n<body>\n"
        "<h1>Supported Commands</h1>\n"
        "<p>The commands that the simulator accepts, for each kind of device. A word in angle "
        "brackets stands for a value that you type, such as an interface name or an address. "
        "Every word may be shortened to any beginning that no other word at its place shares.</p>\n";
    page += "<h2>Configuration mode</h2>\n<p>Enter configuration mode with "
            "<code>configure</code>. Every line there begins with one of these words:</p>\n"
            "<table>\n<tr><th>Command</th><th>Description</th></tr>\n";
    // Sorted by command on a copy, so the configuration verbs appear alphabetically.
    auto verbs = grammar.verbs();
    std::sort(verbs.begin(), verbs.end(),
              [](const ConfigModeVerb& a, const ConfigModeVerb& b) { return a.command < b.command; });
    for (const ConfigModeVerb& v : verbs)
        page += "<tr><td class=\"cmd\">" + html(v.command) + "</td><td>" + html(v.command_desc) +
                "</td></tr>\n";
    page += "</table>\n";
    for (const auto& [kind, name] : kKinds) {
        page += "<h2>" + std::string(name) + "</h2>\n";
        for (const auto& [mode, title] :
             {std::pair<CliMode, std::string>{CliMode::Operational, "Operational mode"},
              {CliMode::Configuration,
               "Configuration statements (also with edit, and relative to the current level)"}}) {
            const auto lines = command_lines(grammar, kind, mode);
            // A kind with no commands in a mode gets no heading or table for it.
            if (lines.empty()) continue;
            page += "<h3>" + html(title) + "</h3>\n<table>\n"
                    "<tr><th>Command</th><th>Description</th></tr>\n";
            for (const CommandLine& l : lines)
                page += "<tr><td class=\"cmd\">" + html(l.words) + "</td><td>" +
                        html(l.description) + "</td></tr>\n";
            page += "</table>\n";
        }
    }
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace trallis::mkdb
