/*
 * Reads and edits a configuration text held as lines, with one top-level block per device. Line
 * classification and name/value splitting feed search_block, which walks one device's nested
 * Begin/End blocks down to a path's Begin line. own_lines_end or block_end then bounds where a
 * variable is looked up, replaced or inserted. Edits go into the in-memory candidate text, and
 * edits_done writes them to the candidate file and its scratch twin at once, unless a
 * StatementEdits holder has set candidate_edits_held.
 */
#include "store/config_text.h"

#include "grammar/grammar_walk.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/text_snapshot.h"

namespace trallis {

namespace {

// One indentation level of five blanks, added under a parent's indent when a line is inserted
// before that parent's End.
constexpr std::string_view kIndentStep = "     ";

// After an operation's edits of the candidate text: they are written at
// once, unless a statement holds them until it is accepted.
void edits_done(Simulation& sim) {
    // Under a StatementEdits holder the flag is set, so edits wait in memory until
    // save_candidate_text runs or the outermost holder's destructor takes them back.
    if (!sim.config.candidate_edits_held) save_candidate_text(sim);
}

// The line before which a new last own line of a block goes, and its indent.
std::string inserted_indent(const std::vector<std::string>& lines, std::size_t before) {
    // `before` is the first line after the block's own lines. If it is a child's Begin line, that
    // line already sits at own-line depth, so its indent is reused. Otherwise it is the block's
    // End, which shares the block's indent and gets one step more: an End at 5 blanks gives a new
    // line at 10.
    if (line_kind(lines[before]) == LineKind::block) return indentation(lines[before]);
    return indentation(lines[before]) + std::string(kIndentStep);
}

// The position of the variable line named `name` among lines [from, to); `to`
// when there is none. Names are compared with regard to case, as values are:
// only block words ignore it.
std::size_t variable_line(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                          std::string_view name) {
    // Comment, Begin and End lines in the range are passed over, and the first match wins when a
    // name appears twice.
    for (std::size_t j = from; j < to; ++j)
        if (line_kind(lines[j]) == LineKind::variable && variable_name(lines[j]) == name)
            return j;
    return to;
}

}  // namespace

LineKind line_kind(std::string_view line) {
    // The tests run in this order, so a line holding both "Begin" and "End" is a block line, and a
    // quote counts only in a line with neither word.
    if (line.find("Begin") != std::string_view::npos) return LineKind::block;
    if (line.find("End") != std::string_view::npos) return LineKind::end;
    if (line.find('"') != std::string_view::npos) return LineKind::comment;
    return LineKind::variable;
}

std::string block_words(std::string_view line) {
    const auto pos = line.find("Begin");
    if (pos == std::string_view::npos) return {};
    // Five is the length of "Begin": "   Begin interfaces ge-0/0/1" gives "interfaces ge-0/0/1".
    return trim(line.substr(pos + 5));
}

std::string variable_name(std::string_view line) {
    // With no "=", find gives npos and substr keeps the whole line, so a bare word yields its
    // trimmed text as the name.
    return trim(line.substr(0, line.find('=')));
}

std::string variable_value(std::string_view line) {
    // Everything after the first " = " (or "=" in a line written without
    // blanks), so a value may hold "=" itself; a closing ";" is no part of it.
    std::size_t eq = line.find(" = ");
    std::size_t skip = 3;
    if (eq == std::string_view::npos) {
        eq = line.find('=');
        skip = 1;
    }
    if (eq == std::string_view::npos) return {};
    // "mtu = 1500;" finds " = " at 3 and gives "1500". "a=b=c" has no " = ", so the first "=" is
    // used and the value is "b=c".
    std::string value = trim(line.substr(eq + skip));
    if (!value.empty() && value.back() == ';') value.pop_back();
    return value;
}

std::string indentation(std::string_view line) {
    // Only spaces count, so a tab ends the indentation, and a line of blanks alone is returned
    // whole.
    const auto pos = line.find_first_not_of(' ');
    return std::string(line.substr(0, pos == std::string_view::npos ? line.size() : pos));
}

std::string indented(std::size_t blanks, std::string_view text) {
    return std::string(blanks, ' ') + std::string(text);
}

BlockSearch search_block(const std::vector<std::string>& lines, std::string_view device,
                         std::string_view path) {
    BlockSearch r;
    // The device line must match exactly, with no indent, trailing blank or other letter case,
    // unlike the case-free path words.
    const std::string device_line = "Begin " + std::string(device);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == device_line) {
            r.device_line = i;
            break;
        }
    // An empty path returns only device_line, which callers use to bound the whole device block.
    if (r.device_line == BlockSearch::npos || path.empty()) return r;

    const auto path_words = split(path, ' ');
    std::string matched;
    // skip is the depth inside an off-path block: 1 on entering it, one more per nested Begin and
    // one less per End, so its whole subtree is passed over.
    int skip = 0;
    for (std::size_t j = r.device_line + 1; j < lines.size(); ++j) {
        const LineKind kind = line_kind(lines[j]);
        if (kind == LineKind::end) {
            // An entered block, or the device's own, closed without the target.
            if (skip == 0) return r;
            --skip;
            continue;
        }
        if (kind != LineKind::block) continue;
        if (skip > 0) {
            ++skip;
            continue;
        }
        const std::string candidate =
            matched.empty() ? block_words(lines[j]) : matched + " " + block_words(lines[j]);
        // Take the path "interfaces ge-0/0/1 unit 0" with "interfaces" already matched. Block
        // "ge-0/0/1" passes both tests, while "ge-0/0/10" fails the substring test. A block whose
        // words occur elsewhere in the path fails the word-position test.
        bool on_the_way = icontains(path, candidate);
        if (on_the_way) {
            const auto cand_words = split(candidate, ' ');
            const std::size_t at = cand_words.size() - 1;
            on_the_way = at < path_words.size() && iequals(cand_words[at], path_words[at]);
        }
        if (!on_the_way) {
            skip = 1;
            continue;
        }
        matched = candidate;
        r.on_the_way.push_back(j);
        // A block whose words span several path words, such as "unit 0", advances the match by all
        // of them at once.
        if (iequals(candidate, path)) {
            r.target = j;
            return r;
        }
    }
    return r;
}

void collect_on_the_way(Simulation& sim, const std::vector<std::string>& lines,
                        const BlockSearch& s) {
    for (std::size_t i : s.on_the_way) sim.statement.hierarchy_lines.push_back(lines[i]);
}

std::size_t own_lines_end(const std::vector<std::string>& lines, std::size_t target) {
    // Comment lines count as own lines. lines.size() is returned when the text ends before any
    // Begin or End.
    std::size_t j = target + 1;
    while (j < lines.size()) {
        const LineKind k = line_kind(lines[j]);
        if (k == LineKind::block || k == LineKind::end) break;
        ++j;
    }
    return j;
}

std::size_t block_end(const std::vector<std::string>& lines, std::size_t begin) {
    // `begin` is expected to be a Begin line, which lifts depth to 1; the End that brings depth
    // back to 0 is the match.
    int depth = 0;
    for (std::size_t j = begin; j < lines.size(); ++j) {
        const LineKind k = line_kind(lines[j]);
        if (k == LineKind::block) ++depth;
        else if (k == LineKind::end && --depth == 0) return j;
    }
    return lines.size();
}

void find_rout_vbles(Simulation& sim, const GrammarRow& row) {
    // Copies by index over router_vbles' size, so row.routvar needs at least that many entries.
    for (std::size_t i = 0; i < sim.statement.router_vbles.size(); ++i)
        sim.statement.router_vbles[i] = row.routvar[i];
}

void config_modify(Simulation& sim, const std::array<std::string, 4>& vbles,
                   const std::string& search_string, const std::string& value) {
    const std::string written = value.find(' ') != std::string::npos ? "[" + value + "]" : value;
    for (const std::string& name : vbles) {
        if (name.empty()) continue;
        // Lines are fetched and searched again for each name, so later names see earlier edits,
        // and hierarchy_lines gets the entered blocks once per non-empty name.
        const std::vector<std::string>& lines = candidate_lines(sim);
        const BlockSearch s = search_block(lines, sim.device.cur_devname, search_string);
        collect_on_the_way(sim, lines, s);
        if (!s.found()) continue;  // the text stays as it is
        const std::size_t end = own_lines_end(lines, s.target);
        // Only the block's own lines are searched, so a same-named variable in a child block is
        // neither rewritten nor seen.
        if (const std::size_t j = variable_line(lines, s.target + 1, end, name); j < end) {
            std::string line = indentation(lines[j]) + name + " = " + written;
            sim.statement.hierarchy_lines.push_back(line);
            sim.statement.render_hierarchy_pending = true;
            sim.config.config_changed = true;
            sim.config.candidate_text.replace_line(j, std::move(line));
        } else {
            if (end >= lines.size()) continue;  // a block that never closes takes nothing
            // The new line's indent is read from `lines` as the argument is built, before
            // insert_line changes the text.
            sim.config.candidate_text.insert_line(end, inserted_indent(lines, end) + name + " = " + written);
        }
        edits_done(sim);
    }
}

void config_modify_exception_cmds(Simulation& sim, const std::string& cmd_typed,
                                  const std::string& search_string, const std::string& vble) {
    const auto words = split(cmd_typed, ' ');
    // "hold-time up 100 down 200" gives up "100" and down "200". Fewer than three words leave the
    // text untouched.
    if (words.size() < 3) return;
    const std::string up(words[words.size() - 3]);
    const std::string down(words.back());
    const std::vector<std::string>& lines = candidate_lines(sim);
    const BlockSearch s = search_block(lines, sim.device.cur_devname, search_string);
    collect_on_the_way(sim, lines, s);
    if (!s.found()) return;
    const std::string compound = vble + " = up " + up + ", down " + down;
    // The whole block is the range here, child blocks included. A missing variable goes just
    // before the block's End, one step deeper than that End.
    const std::size_t end = block_end(lines, s.target);
    if (end >= lines.size()) return;
    if (const std::size_t j = variable_line(lines, s.target + 1, end, vble); j < end) {
        std::string line = indentation(lines[j]) + compound;
        sim.statement.hierarchy_lines.push_back(line);
        sim.config.candidate_text.replace_line(j, std::move(line));
    } else {
        sim.config.candidate_text.insert_line(end, indentation(lines[end]) + std::string(kIndentStep) + compound);
    }
    sim.statement.render_hierarchy_pending = true;
    sim.config.config_changed = true;
    edits_done(sim);
}

std::string show_search_rvble(Simulation& sim, const std::string& vble,
                              const std::string& search_string) {
    return search_rvble(candidate_lines(sim), sim.device.cur_devname, vble, search_string);
}

std::string search_rvble(const std::vector<std::string>& lines, std::string_view device,
                         const std::string& vble, const std::string& search_string) {
    const BlockSearch s = search_block(lines, device, search_string);
    // A missing block and a missing variable both give "", which is the same as an empty value.
    if (!s.found()) return {};
    const std::size_t end = own_lines_end(lines, s.target);
    const std::size_t j = variable_line(lines, s.target + 1, end, vble);
    return j < end ? variable_value(lines[j]) : std::string();
}

bool config_rename_check(Simulation& sim, const std::array<std::string, 4>& vbles,
                         const std::string& search_string, const std::string& value) {
    const std::string* name = nullptr;
    for (const std::string& v : vbles)
        if (!v.empty()) {
            name = &v;
            break;
        }
    // Only the first non-empty name is checked. With none, true is returned without reading the
    // text.
    if (!name) return true;
    const std::vector<std::string>& lines = candidate_lines(sim);
    const BlockSearch s = search_block(lines, sim.device.cur_devname, search_string);
    if (!s.found()) return false;
    const std::size_t end = own_lines_end(lines, s.target);
    const std::size_t j = variable_line(lines, s.target + 1, end, *name);
    // The stored value is compared as written, so a value saved between brackets keeps them in the
    // comparison.
    return j < end && variable_value(lines[j]) == value;
}

std::string get_interface_speed(Simulation& sim, const std::string& interface_name) {
    // Reads the committed file on each call, not the candidate text held in memory.
    return interface_speed(read_lines_strict(sim.file(kCommittedText)), sim.device.cur_devname,
                           interface_name);
}

std::string interface_speed(const std::vector<std::string>& lines, std::string_view device,
                            std::string_view interface_name) {
    // For "ge-0/0/1" the path is "interfaces ge-0/0/1". The speed may sit in any nested block of
    // the interface, and the first one found is used.
    const BlockSearch s = search_block(lines, device, "interfaces " + std::string(interface_name));
    if (!s.found()) return "unassigned";
    const std::size_t end = block_end(lines, s.target);
    const std::size_t j = variable_line(lines, s.target + 1, end, "speed");
    if (j >= end) return "unassigned";
    const std::string v = variable_value(lines[j]);
    return v.empty() ? "unassigned" : v;
}

Outcome<void> write_candidate_texts(Simulation& sim, const std::vector<std::string>& lines) {
    TextSnapshot texts;
    texts.keep(sim.file(kCandidateText));
    texts.keep(sim.file(kScratchText));
    // Scratch is written before the candidate. If either write fails, both files go back to the
    // snapshot, and a restore failure's reason is appended after "; ".
    Outcome<void> written = write_lines(sim.file(kScratchText), lines);
    if (written) written = write_lines(sim.file(kCandidateText), lines);
    if (written) return {};
    Failure failure = written.failure();
    if (const Outcome<void> restored = texts.restore(); !restored)
        failure.reason += "; " + restored.failure().reason;
    return failure;
}

Outcome<void> stage_candidate_texts(Simulation& sim, FileSet& texts,
                                    const std::vector<std::string>& lines) {
    Outcome<void> staged = texts.stage_lines(sim.file(kCandidateText), lines);
    // The scratch text is staged only after the candidate text was staged without failure.
    if (staged) staged = texts.stage_lines(sim.file(kScratchText), lines);
    return staged;
}

const std::vector<std::string>& candidate_lines(Simulation& sim) {
    return sim.config.candidate_text.lines(sim.file(kCandidateText));
}

void save_candidate_text(Simulation& sim) {
    check_written(sim.config.candidate_text.write(sim.file(kCandidateText), sim.file(kScratchText)),
                  sim.file(kCandidateText));
}

StatementEdits::StatementEdits(Simulation& sim)
    : sim_(sim), held_before_(sim.config.candidate_edits_held) {
    sim.config.candidate_edits_held = true;
}

StatementEdits::~StatementEdits() {
    // The outermost holder decides; edits are never taken back under a
    // statement that still runs.
    if (held_before_) return;
    // Reached only by the outermost holder. Afterwards, operations write their edits at once
    // again.
    sim_.config.candidate_text.take_back();
    sim_.config.candidate_edits_held = false;
}

}  // namespace trallis
