#include "grammar_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "grammar/value_checks.h"
#include "platform/text_file.h"
#include "platform/text_util.h"

namespace trallis::mkdb {

namespace {

constexpr int kMaxLevel = 10;
constexpr std::int64_t kMinIndex = -32768;
constexpr std::int64_t kMaxIndex = 32767;


std::vector<std::string> split_ws(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parse_int(const std::string& s, std::int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

int kind_of(std::string_view word) {
    if (word == "router") return 1;
    if (word == "switch") return 2;
    if (word == "pc") return 3;
    return 0;
}


}  // namespace

std::string joined_commands(const std::vector<const SourceRow*>& path) {
    std::string s;
    for (const SourceRow* r : path) s += (s.empty() ? "" : " ") + r->command;
    return s;
}

std::string DataError::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

void GrammarBuilder::error(const std::string& file, int line, const std::string& msg) {
    errors_.push_back({file, line, msg});
}

void GrammarBuilder::add_file(const std::string& path) {
    add_text(path, join_crlf(read_lines(path)));
}

std::int16_t GrammarBuilder::take_index(int level, std::int64_t wanted, const std::string& file,
                                        int line) {
    auto& used = used_[static_cast<std::size_t>(level)];
    if (wanted == 0) wanted = used.empty() ? 1 : *std::max_element(used.begin(), used.end()) + 1;
    if (wanted < kMinIndex || wanted > kMaxIndex)
        error(file, line, "Index " + std::to_string(wanted) + " of commands" +
                              std::to_string(level) + " does not fit 16 bits");
    if (std::find(used.begin(), used.end(), wanted) != used.end())
        error(file, line, "Index " + std::to_string(wanted) + " is already used in commands" +
                              std::to_string(level));
    used.push_back(wanted);
    // A key beyond 16 bits was refused above: the build stops on the error.
    return static_cast<std::int16_t>(wanted);
}

void GrammarBuilder::close_to(int level) {
    static const char* const kKindNames[] = {"", "router", "switch", "pc"};
    while (!open_.empty() && open_.back().level >= level) {
        const Open& o = open_.back();
        if (o.nextlevel && !o.copies.empty()) {
            const SourceRow& r = rows_[o.copies.front()];
            std::string missing;
            for (std::size_t k = 0; k < o.kinds.size(); ++k)
                if (!o.has_child[k])
                    missing += std::string(missing.empty() ? "" : ", ") + kKindNames[o.kinds[k]];
            const bool none = std::none_of(o.has_child.begin(), o.has_child.end(),
                                           [](bool b) { return b; });
            if (none)
                error(r.file, r.line, "row '" + r.command + "' has nextlevel but no children");
            else if (!missing.empty())
                error(r.file, r.line, "row '" + r.command + "' has nextlevel but no children for " +
                                          missing);
        }
        open_.pop_back();
    }
}

void GrammarBuilder::add_text(const std::string& name, const std::string& text) {
    std::vector<int> kinds;
    std::string mode;
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    int prev_level = 0;
    bool prev_next = false;
    auto close_all = [&]() {
        close_to(1);
        prev_level = 0;
        prev_next = false;
    };

    while (std::getline(in, raw)) {
        ++lineno;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        if (raw.find('\t') != std::string::npos) {
            error(name, lineno, "tab in indent; indent with four blanks a level");
            continue;
        }
        if (t.front() == '[') {
            close_all();
            if (t.back() != ']') {
                error(name, lineno, "section header must end with ']'");
                continue;
            }
            kinds.clear();
            mode.clear();
            for (const std::string& w : split_ws(t.substr(1, t.size() - 2))) {
                if (const int k = kind_of(w)) kinds.push_back(k);
                else if (w == "om" || w == "cm") mode = w;
                else error(name, lineno, "unknown word '" + w + "' in section header");
            }
            if (kinds.empty() || mode.empty())
                error(name, lineno, "section header needs device kinds and a mode (om or cm)");
            continue;
        }
        if (kinds.empty()) {
            error(name, lineno, "row before the first section header");
            continue;
        }
        const std::size_t indent = raw.find_first_not_of(' ');
        if (indent % 4 != 0) {
            error(name, lineno, "indent must be a multiple of four blanks");
            continue;
        }
        const int level = static_cast<int>(indent / 4) + 1;
        if (level > kMaxLevel) {
            error(name, lineno, "level " + std::to_string(level) + " is deeper than ten levels");
            continue;
        }
        if (level > prev_level + 1) {
            error(name, lineno, "row is indented more than one level below its parent");
            continue;
        }
        if (level == prev_level + 1 && level > 1 && !prev_next)
            error(name, lineno, "row has a parent without 'next'");

        // Split "command attrs : description".
        std::string head = t, desc;
        if (auto colon = t.find(" :"); colon != std::string::npos) {
            head = trim(t.substr(0, colon));
            desc = trim(t.substr(colon + 2));
        } else if (t.size() > 1 && t.back() == ':') {
            head = trim(t.substr(0, t.size() - 1));
        }
        std::vector<std::string> words = split_ws(head);
        if (words.empty()) {
            error(name, lineno, "row without a command word");
            continue;
        }
        SourceRow row;
        row.level = level;
        row.command = words[0];
        row.command_desc = desc;
        row.file = name;
        row.line = lineno;
        row.mode = mode;
        row.commandmode = level == 1 ? mode : "";
        std::int64_t wanted = 0;
        std::vector<int> own_kinds;
        bool has_kinds = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& a = words[i];
            if (a == "next") row.nextlevel = true;
            else if (a == "leaf") row.leaf_stmt = true;
            else if (a == "same") row.nextcmd_same_hierarchy = true;
            else if (a.rfind("vars=", 0) == 0) {
                std::size_t n = 0;
                for (std::string_view v : split(std::string_view(a).substr(5), ',')) {
                    if (v.empty()) continue;
                    if (n >= 4) {
                        error(name, lineno, "more than four variables");
                        break;
                    }
                    row.routvar[n++] = std::string(v);
                }
            } else if (a.rfind("kinds=", 0) == 0) {
                has_kinds = true;
                for (std::string_view w : split(std::string_view(a).substr(6), ',')) {
                    if (const int k = kind_of(w)) own_kinds.push_back(k);
                    else error(name, lineno, "unknown device kind '" + std::string(w) + "' in kinds=");
                }
            } else if (a.rfind("index=", 0) == 0) {
                if (!parse_int(a.substr(6), wanted) || wanted == 0)
                    error(name, lineno, "index must be a non-zero whole number");
            } else {
                error(name, lineno, "unknown attribute '" + a + "'");
            }
        }
        if (mode == "om") {
            if (row.nextcmd_same_hierarchy || !row.routvar[0].empty())
                error(name, lineno,
                      "an operational row takes neither 'same' nor 'vars': it writes no "
                      "configuration");
            row.leaf_stmt = true;
        }
        if (level == 1 && row.command[0] == '<')
            error(name, lineno, "the first level holds keywords only");
        if (row.is_placeholder() && !is_placeholder_word(row.command))
            error(name, lineno, "unknown placeholder word " + row.command);
        if (row.is_end_marker() && row.nextlevel)
            error(name, lineno, "end_cmd cannot have children");
        if (row.is_end_marker() && level == 1)
            error(name, lineno, "end_cmd cannot stand at the first level");

        close_to(level);
        Open* parent = level > 1 && !open_.empty() ? &open_.back() : nullptr;
        // The kinds of this row: those of its parent (or section), narrowed by kinds=.
        const std::vector<int>& inherited = parent ? parent->kinds : kinds;
        std::vector<int> row_kinds;
        for (int k : has_kinds ? own_kinds : inherited) {
            if (std::find(inherited.begin(), inherited.end(), k) == inherited.end()) {
                error(name, lineno, "kinds= names a device kind that the parent rows lack");
                continue;
            }
            if (std::find(row_kinds.begin(), row_kinds.end(), k) == row_kinds.end())
                row_kinds.push_back(k);
        }
        if (row_kinds.empty()) error(name, lineno, "row exists for no device kind");

        Open open;
        open.level = level;
        open.nextlevel = row.nextlevel;
        open.kinds = row_kinds;
        open.has_child.assign(row_kinds.size(), false);
        bool first = true;
        for (int k : row_kinds) {
            SourceRow copy = row;
            copy.kind = k;
            copy.index = take_index(level, first ? wanted : 0, name, lineno);
            first = false;
            if (parent) {
                const auto at = static_cast<std::size_t>(
                    std::find(parent->kinds.begin(), parent->kinds.end(), k) -
                    parent->kinds.begin());
                copy.ref = rows_[parent->copies[at]].index;
                parent->has_child[at] = true;
            } else {
                copy.ref = k;
            }
            rows_.push_back(copy);
            open.copies.push_back(rows_.size() - 1);
        }
        open_.push_back(std::move(open));
        prev_level = level;
        prev_next = row.nextlevel;
    }
    close_all();
}

void GrammarBuilder::add_configmode_text(const std::string& name, const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    while (std::getline(in, raw)) {
        ++lineno;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        auto colon = t.find(" :");
        ConfigModeVerb v;
        v.command = trim(colon == std::string::npos ? t : t.substr(0, colon));
        v.command_desc = colon == std::string::npos ? "" : trim(t.substr(colon + 2));
        v.file = name;
        v.line = lineno;
        if (v.command.empty() || v.command.find(' ') != std::string::npos)
            error(name, lineno, "a verb is one word");
        else
            verbs_.push_back(v);
    }
}

void GrammarBuilder::check_whole_grammar() {
    // Siblings: the rows under one parent copy; at level 1, the rows of one
    // device kind and mode. Each problem is reported once per source line.
    std::map<std::tuple<int, std::int64_t, std::string>, std::vector<const SourceRow*>> siblings;
    for (const SourceRow& r : rows_)
        siblings[{r.level, r.level == 1 ? r.kind : r.ref, r.level == 1 ? r.mode : ""}].push_back(
            &r);
    std::set<std::pair<std::string, int>> reported;
    auto report = [&](const SourceRow& r, const std::string& msg) {
        if (reported.insert({r.file, r.line}).second) error(r.file, r.line, msg);
    };
    for (const auto& [key, rows] : siblings) {
        int end_markers = 0;
        for (const SourceRow* a : rows) {
            if (a->is_end_marker()) ++end_markers;
            for (const SourceRow* b : rows) {
                if (a == b) continue;
                if (iequals(a->command, b->command)) {
                    if (std::tie(a->file, a->line) > std::tie(b->file, b->line))
                        report(*a, "'" + a->command + "' stands twice under one parent");
                } else if (!a->is_placeholder() && !b->is_placeholder() &&
                           istarts_with(b->command, a->command)) {
                    // The lookup has no preference for an exact match, so a
                    // keyword that begins a sibling always comes out ambiguous.
                    report(*a, "keyword '" + a->command + "' begins its sibling '" + b->command +
                                   "', so no typed word can choose it");
                }
            }
        }
        if (end_markers > 0 && rows.size() == static_cast<std::size_t>(end_markers))
            report(*rows.front(),
                   "end_cmd is the only child: the parent should simply have no children");
    }

    for (const ConfigModeVerb& a : verbs_) {
        if (istarts_with(a.command, "configure"))
            error(a.file, a.line,
                  "verb '" + a.command + "' begins with configure, which configuration mode "
                  "must refuse");
        for (const ConfigModeVerb& b : verbs_) {
            if (&a == &b) continue;
            if (iequals(a.command, b.command)) {
                if (a.line > b.line) error(a.file, a.line, "verb '" + a.command + "' stands twice");
            } else if (istarts_with(b.command, a.command)) {
                error(a.file, a.line, "verb '" + a.command + "' begins the verb '" + b.command +
                                          "', so no typed word can choose it");
            }
        }
    }
}

}  // namespace trallis::mkdb
