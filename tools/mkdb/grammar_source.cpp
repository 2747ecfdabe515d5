/*
 * Reads the indented grammar source files into per-device-kind rows for the commands tables and
 * checks them. add_text walks a file line by line: section headers set the device kinds and mode,
 * and each row line has its level taken from its indent, its attributes read and checked, and one
 * copy added per device kind, each linked by ref to its parent's copy of the same kind. The open_
 * stack holds the rows that can still take children; close_to pops it when the indent comes back
 * and reports rows marked next that got no children. take_index hands out per-level indexes, and
 * check_whole_grammar compares siblings across all files once reading is done.
 */
#include "grammar_source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "grammar/value_checks.h"
#include "platform/text_file.h"
#include "platform/text_util.h"

namespace trallis::mkdb {

namespace {

// Levels map to the tables commands1 to commands10, and indexes must fit the 16-bit range of
// int16_t.
constexpr int kMaxLevel = 10;
constexpr std::int64_t kMinIndex = -32768;
constexpr std::int64_t kMaxIndex = 32767;


std::vector<std::string> split_ws(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// from_chars must consume the whole string, so '12a', ' 12' and an empty string all fail.
bool parse_int(const std::string& s, std::int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The words that name the device kinds in section headers and kinds=.
constexpr std::array<std::pair<DeviceKind, std::string_view>, 3> kKindWords = {{
    {DeviceKind::Router, "router"},
    {DeviceKind::Switch, "switch"},
    {DeviceKind::Pc, "pc"},
}};

// Words match exactly, so 'Router' is unknown.
std::optional<DeviceKind> kind_of(std::string_view word) {
    for (const auto& [kind, name] : kKindWords)
        if (word == name) return kind;
    return std::nullopt;
}

std::string_view kind_word(DeviceKind kind) {
    for (const auto& [k, name] : kKindWords)
        if (k == kind) return name;
    // Empty for a kind outside the table.
    return {};
}

}  // namespace

std::string joined_commands(const std::vector<const SourceRow*>& path) {
    std::string s;
    // Example: rows with the commands 'a' and 'b' give 'a b'.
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
    add_text(path, join_crlf(read_lines_strict(path)));
}

std::int16_t GrammarBuilder::take_index(int level, std::int64_t wanted, const std::string& file,
                                        int line) {
    // Indexes are kept per level across every file and device kind. A wanted index of 0 means
    // automatic: one above the largest used so far, or 1 on an empty level; e.g. with 3, 7 and 5
    // used the next is 8.
    auto& used = used_[static_cast<std::size_t>(level)];
    if (wanted == 0) wanted = used.empty() ? 1 : *std::max_element(used.begin(), used.end()) + 1;
    // An explicit 32767 makes the next automatic index on that level 32768, which fails this range
    // check.
    if (wanted < kMinIndex || wanted > kMaxIndex)
        error(file, line, "Index " + std::to_string(wanted) + " of commands" +
                              std::to_string(level) + " does not fit 16 bits");
    // A duplicate is reported but still recorded and returned, so reading goes on and can find
    // further problems.
    if (std::find(used.begin(), used.end(), wanted) != used.end())
        error(file, line, "Index " + std::to_string(wanted) + " is already used in commands" +
                              std::to_string(level));
    used.push_back(wanted);
    // A key beyond 16 bits was refused above: the build stops on the error.
    return static_cast<std::int16_t>(wanted);
}

void GrammarBuilder::close_to(int level) {
    // Pops every open row at or below `level`, so close_to(1) empties the stack. Each popped row
    // marked next is checked per device kind, e.g. a row for router and pc that got only router
    // children yields 'no children for pc'.
    while (!open_.empty() && open_.back().level >= level) {
        const Open& o = open_.back();
        // copies is empty when the row got no kinds, for which row_kinds has already reported.
        if (o.nextlevel && !o.copies.empty()) {
            const SourceRow& r = rows_[o.copies.front()];
            std::string missing;
            for (std::size_t k = 0; k < o.kinds.size(); ++k)
                if (!o.has_child[k])
                    missing += std::string(missing.empty() ? "" : ", ") +
                               std::string(kind_word(o.kinds[k]));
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

void GrammarBuilder::error(const Reading& at, const std::string& msg) {
    error(at.file, at.line, msg);
}

void GrammarBuilder::add_text(const std::string& name, const std::string& text) {
    Reading at;
    at.file = name;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        // Lines are counted before blank and comment lines are skipped, so error line numbers
        // match the file.
        ++at.line;
        // add_file joins the lines with CRLF, so each line arrives with a trailing CR, removed
        // here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        // A tab anywhere in the raw line is refused, not only one in the indent.
        if (raw.find('\t') != std::string::npos)
            error(at, "tab in indent; indent with four blanks a level");
        else if (t.front() == '[')
            read_section_header(at, t);
        else
            read_row_line(at, raw, t);
    }
    // Closing the last section at the end of the text runs the missing-children check on its final
    // rows.
    end_section(at);
}

void GrammarBuilder::end_section(Reading& at) {
    close_to(1);
    // With prev_level 0 the next row must stand at level 1, since row_level allows at most one
    // level deeper than the previous row.
    at.prev_level = 0;
    at.prev_next = false;
}

void GrammarBuilder::read_section_header(Reading& at, const std::string& t) {
    // Ending the previous section first keeps its open rows from becoming parents of the new
    // section's rows.
    end_section(at);
    if (t.back() != ']') return error(at, "section header must end with ']'");
    at.kinds.clear();
    // Configuration is only a default: a header that names no mode is refused anyway. Example:
    // '[router pc cm]' gives the kinds router and pc in the mode coded cm.
    at.mode = CliMode::Configuration;
    bool mode_named = false;
    for (const std::string& w : split_ws(t.substr(1, t.size() - 2))) {
        if (const auto k = kind_of(w)) {
            at.kinds.push_back(*k);
        } else if (const auto m = cli_mode_from_code(w)) {
            at.mode = *m;
            mode_named = true;
        } else {
            error(at, "unknown word '" + w + "' in section header");
        }
    }
    if (at.kinds.empty() || !mode_named)
        error(at, "section header needs device kinds and a mode (om or cm)");
}

void GrammarBuilder::read_row_line(Reading& at, const std::string& raw, const std::string& t) {
    // at.kinds is empty before the first header and after a header that named no kind.
    if (at.kinds.empty()) return error(at, "row before the first section header");
    const std::optional<int> level = row_level(at, raw);
    if (!level) return;
    std::optional<ReadRow> read = read_row(at, t, *level);
    if (!read) return;
    // The order matters: close_to(level) pops the previous sibling and deeper rows, running their
    // child checks, so that open_.back() is the new row's parent when add_copies runs.
    check_row(at, read->row);
    close_to(*level);
    add_copies(at, *read);
    // Only a row that was read becomes the previous row; a refused line leaves the indent context
    // as it was.
    at.prev_level = *level;
    at.prev_next = read->row.nextlevel;
}

std::optional<int> GrammarBuilder::row_level(const Reading& at, const std::string& raw) {
    // t is not empty, so a non-blank character exists and indent is never npos. Example: eight
    // blanks give level 3.
    const std::size_t indent = raw.find_first_not_of(' ');
    if (indent % 4 != 0) {
        error(at, "indent must be a multiple of four blanks");
        return std::nullopt;
    }
    const int level = static_cast<int>(indent / 4) + 1;
    if (level > kMaxLevel) {
        error(at, "level " + std::to_string(level) + " is deeper than ten levels");
        return std::nullopt;
    }
    // A row may go at most one level deeper than the previous row; after a level-2 row, level 4 is
    // refused.
    if (level > at.prev_level + 1) {
        error(at, "row is indented more than one level below its parent");
        return std::nullopt;
    }
    // This case is reported, but the row is still returned and added.
    if (level == at.prev_level + 1 && level > 1 && !at.prev_next)
        error(at, "row has a parent without 'next'");
    return level;
}

// Splits "command attrs : description" and reads the attributes.
std::optional<GrammarBuilder::ReadRow> GrammarBuilder::read_row(const Reading& at,
                                                                const std::string& t, int level) {
    std::string head = t, desc;
    // The first ' :' divides command and attributes from the description; without one, a trailing
    // ':' is dropped, and a line of just ':' keeps ':' as its command.
    if (auto colon = t.find(" :"); colon != std::string::npos) {
        head = trim(t.substr(0, colon));
        desc = trim(t.substr(colon + 2));
    } else if (t.size() > 1 && t.back() == ':') {
        head = trim(t.substr(0, t.size() - 1));
    }
    const std::vector<std::string> words = split_ws(head);
    if (words.empty()) {
        error(at, "row without a command word");
        return std::nullopt;
    }
    ReadRow read;
    SourceRow& row = read.row;
    row.level = level;
    row.command = words[0];
    row.command_desc = desc;
    row.file = at.file;
    row.line = at.line;
    row.mode = at.mode;
    // Attribute problems are reported, but the row is still returned.
    for (std::size_t i = 1; i < words.size(); ++i) read_attribute(at, words[i], read);
    return read;
}

void GrammarBuilder::read_attribute(const Reading& at, const std::string& a, ReadRow& read) {
    SourceRow& row = read.row;
    if (a == "next") row.nextlevel = true;
    else if (a == "leaf") row.leaf_stmt = true;
    else if (a == "same") row.nextcmd_same_hierarchy = true;
    else if (a.rfind("vars=", 0) == 0) read_variables(at, std::string_view(a).substr(5), row);
    else if (a.rfind("kinds=", 0) == 0) {
        read.has_kinds = true;
        for (std::string_view w : split(std::string_view(a).substr(6), ',')) {
            if (const auto k = kind_of(w)) read.kinds.push_back(*k);
            else error(at, "unknown device kind '" + std::string(w) + "' in kinds=");
        }
    } else if (a.rfind("index=", 0) == 0) {
        // 0 is refused because take_index reads it as a request for an automatic index.
        if (!parse_int(a.substr(6), read.wanted_index) || read.wanted_index == 0)
            error(at, "index must be a non-zero whole number");
    } else {
        error(at, "unknown attribute '" + a + "'");
    }
}

void GrammarBuilder::read_variables(const Reading& at, std::string_view list, SourceRow& row) {
    std::size_t n = 0;
    // Empty entries are skipped, so 'a,,b' fills two slots; an entry beyond the slots ends the
    // list with an error, and those already read are kept.
    for (std::string_view v : split(list, ',')) {
        if (v.empty()) continue;
        if (n >= row.routvar.size()) return error(at, "more than four variables");
        row.routvar[n++] = std::string(v);
    }
}

// The rules a row obeys on its own line. An operational row is a leaf
// statement whatever its attributes say.
void GrammarBuilder::check_row(const Reading& at, SourceRow& row) {
    if (row.mode == CliMode::Operational) {
        if (row.nextcmd_same_hierarchy || !row.routvar[0].empty())
            error(at, "an operational row takes neither 'same' nor 'vars': it writes no "
                      "configuration");
        // Forced after the same/vars check, so an operational row never needs 'leaf'.
        row.leaf_stmt = true;
    }
    if (row.level == 1 && row.command[0] == '<') error(at, "the first level holds keywords only");
    if (row.is_placeholder() && !is_placeholder_word(row.command))
        error(at, "unknown placeholder word " + row.command);
    if (row.is_end_marker() && row.nextlevel) error(at, "end_cmd cannot have children");
    if (row.is_end_marker() && row.level == 1)
        error(at, "end_cmd cannot stand at the first level");
}

// The kinds of a row: those of its parent (or section), narrowed by kinds=.
std::vector<DeviceKind> GrammarBuilder::row_kinds(const Reading& at, const Open* parent,
                                                  const ReadRow& read) {
    // The inherited kinds are the parent's own, possibly narrowed, kinds, or the section's at
    // level 1. kinds= may only narrow them: under a parent for router and pc, kinds=switch is
    // refused; repeats in kinds= are dropped.
    const std::vector<DeviceKind>& inherited = parent ? parent->kinds : at.kinds;
    std::vector<DeviceKind> kinds;
    for (DeviceKind k : read.has_kinds ? read.kinds : inherited) {
        if (std::find(inherited.begin(), inherited.end(), k) == inherited.end()) {
            error(at, "kinds= names a device kind that the parent rows lack");
            continue;
        }
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    }
    // When every named kind was refused, the row gets no copies.
    if (kinds.empty()) error(at, "row exists for no device kind");
    return kinds;
}

// One copy of the row per device kind, each under its parent's copy of that
// kind; the row stays open for its children.
void GrammarBuilder::add_copies(const Reading& at, const ReadRow& read) {
    const int level = read.row.level;
    // After close_to, open_.back() is the row one level up, so it is the parent.
    Open* parent = level > 1 && !open_.empty() ? &open_.back() : nullptr;
    Open open;
    open.level = level;
    open.nextlevel = read.row.nextlevel;
    open.kinds = row_kinds(at, parent, read);
    open.has_child.assign(open.kinds.size(), false);
    bool first = true;
    for (DeviceKind k : open.kinds) {
        SourceRow copy = read.row;
        copy.kind = k;
        // Only the first copy takes the explicit index=; the others get automatic ones, e.g.
        // index=40 on a router and pc row gives 40 to router and one above the level's largest
        // used index to pc.
        copy.index = take_index(level, first ? read.wanted_index : 0, at.file, at.line);
        first = false;
        if (parent) {
            // k is always found, since row_kinds keeps only kinds that the parent has.
            const auto pos = static_cast<std::size_t>(
                std::find(parent->kinds.begin(), parent->kinds.end(), k) - parent->kinds.begin());
            copy.ref = rows_[parent->copies[pos]].index;
            parent->has_child[pos] = true;
        } else {
            // Level-1 rows ref their device kind's stored number instead of a parent index.
            copy.ref = stored_device_kind(k);
        }
        rows_.push_back(copy);
        // Copies are addressed by position in rows_, and the position in copies matches the kind's
        // position in kinds.
        open.copies.push_back(rows_.size() - 1);
    }
    open_.push_back(std::move(open));
}

void GrammarBuilder::add_configmode_text(const std::string& name, const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    // One verb per line with an optional ' : description'; a line whose command has a blank is
    // refused and not kept.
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
    // (Below level 1 the mode is the parent's, so it tells no siblings apart.)
    std::map<std::tuple<int, std::int64_t, CliMode>, std::vector<const SourceRow*>> siblings;
    // At level 1 the key holds the stored kind and the mode; below it, ref alone names the parent
    // copy, so the mode slot holds one fixed value.
    for (const SourceRow& r : rows_)
        siblings[{r.level, r.level == 1 ? stored_device_kind(r.kind) : r.ref,
                  r.level == 1 ? r.mode : CliMode::Operational}]
            .push_back(&r);
    // The copies of a line share its file and line, so each source line gets at most one message,
    // the first one found.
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
                    // Of two equal commands only the later one by file, then line, is reported, so
                    // the first occurrence stands.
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
        // A parent whose children are all end markers is reported at the first of them.
        if (end_markers > 0 && rows.size() == static_cast<std::size_t>(end_markers))
            report(*rows.front(),
                   "end_cmd is the only child: the parent should simply have no children");
    }

    for (const ConfigModeVerb& a : verbs_) {
        // Verbs are matched by prefix as well, so one starting with configure is refused.
        if (istarts_with(a.command, "configure"))
            error(a.file, a.line,
                  "verb '" + a.command + "' begins with configure, which configuration mode "
                  "must refuse");
        for (const ConfigModeVerb& b : verbs_) {
            if (&a == &b) continue;
            if (iequals(a.command, b.command)) {
                // Of two equal verbs only the one on the later line is reported.
                if (a.line > b.line) error(a.file, a.line, "verb '" + a.command + "' stands twice");
            } else if (istarts_with(b.command, a.command)) {
                error(a.file, a.line, "verb '" + a.command + "' begins the verb '" + b.command +
                                          "', so no typed word can choose it");
            }
        }
    }
}

}  // namespace trallis::mkdb
