#include "grammar_source.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "cli/value_checks.h"
#include "platform/text_file.h"

namespace trallis::mkdb {

namespace {

constexpr int kMaxLevel = 10;
constexpr std::int64_t kMinIndex = -32768;
constexpr std::int64_t kMaxIndex = 32767;

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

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

}  // namespace

std::string DataError::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

void GrammarBuilder::error(const std::string& file, int line, const std::string& msg) {
    errors_.push_back({file, line, msg});
}

void GrammarBuilder::add_file(const std::string& path) {
    add_text(path, join_crlf(read_lines(path)));
}

std::int64_t GrammarBuilder::take_index(int level, std::int64_t wanted, const std::string& file,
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
    return wanted;
}

void GrammarBuilder::close_to(int level) {
    while (!open_.empty() && open_.back().level >= level) {
        const GrammarRow& r = rows_[open_.back().row];
        if (r.nextlevel && !open_.back().has_child)
            error(r.file, r.line, "row '" + r.command + "' has nextlevel but no children");
        open_.pop_back();
    }
}

void GrammarBuilder::add_text(const std::string& name, const std::string& text) {
    std::vector<std::int64_t> kinds;
    std::string mode;
    // Per kind of the current section, the stack of parent indices per level.
    std::vector<std::array<std::int64_t, kMaxLevel + 1>> parents;
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    int prev_level = 0;
    bool prev_next = false;
    // Rows are emitted once per kind; the open-row check runs on the first copy.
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
                if (w == "router") kinds.push_back(1);
                else if (w == "switch") kinds.push_back(2);
                else if (w == "pc") kinds.push_back(3);
                else if (w == "om" || w == "cm") mode = w;
                else error(name, lineno, "unknown word '" + w + "' in section header");
            }
            if (kinds.empty() || mode.empty())
                error(name, lineno, "section header needs device kinds and a mode (om or cm)");
            parents.assign(kinds.size(), {});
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
        GrammarRow row;
        row.level = level;
        row.command = words[0];
        row.command_desc = desc;
        row.file = name;
        row.line = lineno;
        row.commandmode = level == 1 ? mode : "";
        std::int64_t wanted = 0;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& a = words[i];
            if (a == "next") row.nextlevel = true;
            else if (a == "leaf") row.leaf_stmt = true;
            else if (a == "same") row.nextcmd_same_hierarchy = true;
            else if (a.rfind("vars=", 0) == 0) {
                std::string list = a.substr(5);
                std::size_t n = 0, start = 0;
                while (start <= list.size()) {
                    auto comma = list.find(',', start);
                    std::string v = list.substr(start, comma == std::string::npos
                                                           ? std::string::npos
                                                           : comma - start);
                    if (n >= 4) {
                        error(name, lineno, "more than four variables");
                        break;
                    }
                    if (!v.empty()) row.routvar[n++] = v;
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            } else if (a.rfind("index=", 0) == 0) {
                if (!parse_int(a.substr(6), wanted) || wanted == 0)
                    error(name, lineno, "index must be a non-zero whole number");
            } else {
                error(name, lineno, "unknown attribute '" + a + "'");
            }
        }
        if (level == 1 && row.command[0] == '<')
            error(name, lineno, "the first level holds keywords only");
        if (row.command[0] == '<' && !is_placeholder_word(row.command))
            error(name, lineno, "unknown placeholder word " + row.command);
        if (row.command == "end_cmd" && row.nextlevel)
            error(name, lineno, "end_cmd cannot have children");

        close_to(level);
        if (!open_.empty() && open_.back().level == level - 1) open_.back().has_child = true;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            GrammarRow copy = row;
            // A fixed key names the first copy; further kinds take free keys.
            copy.index = take_index(level, k == 0 ? wanted : 0, name, lineno);
            copy.ref = level == 1 ? kinds[k] : parents[k][static_cast<std::size_t>(level - 1)];
            parents[k][static_cast<std::size_t>(level)] = copy.index;
            rows_.push_back(copy);
            if (k == 0) open_.push_back({rows_.size() - 1, level});
        }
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
        if (v.command.empty() || v.command.find(' ') != std::string::npos)
            error(name, lineno, "a verb is one word");
        else
            verbs_.push_back(v);
    }
}

}  // namespace trallis::mkdb
