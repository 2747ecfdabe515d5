#include "store/statement_hierarchy.h"

#include "cli/simulation.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/config_text.h"

namespace trallis {

namespace {

// A collected line as the listing shows it: a block line by its words, a
// variable line trimmed.
std::string rendered(const std::string& line) {
    if (line_kind(line) == LineKind::block) return block_words(line);
    return trim(line);
}

std::string join_words(const Simulation& sim, int from, int to) {
    std::string s;
    for (int i = from; i <= to && i < kCmdWords; ++i) {
        if (i > from) s += ' ';
        s += sim.cmd_words[static_cast<std::size_t>(i)];
    }
    return s;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

}  // namespace

void ChkForHieriarchy(Simulation& sim, bool blnNxtLvl, bool blnLeafStmt, int intCmdsLevel) {
    if (blnLeafStmt) return;
    if (blnNxtLvl) {
        if (sim.pending_stmt_level == 0)
            sim.pending_stmt_level = static_cast<std::int16_t>(intCmdsLevel);
        return;
    }
    int level = sim.pending_stmt_level != 0 ? sim.pending_stmt_level : intCmdsLevel;
    if (level >= kCmdWords) level = intCmdsLevel;  // a level from a statement of another shape
    const std::string parent = join_words(sim, 0, level - 1);
    const std::string statement = join_words(sim, level, intCmdsLevel);
    sim.pending_stmt_level = 0;
    AddStatement(sim, parent, statement);
}

void AddStatement(Simulation& sim, const std::string& search_string, const std::string&) {
    if (!search_string.empty()) {
        const std::vector<std::string> lines = read_lines(sim.file(kCandidateText));
        const BlockSearch s = search_block(lines, sim.cur_devname, search_string);
        for (std::size_t i : s.on_the_way) sim.hierarchy_lines.push_back(lines[i]);
    }
    sim.config_changed = true;
}

void create_current_config(Simulation& sim) {
    if (sim.hierarchy_lines.size() < 2) return;
    const std::size_t m = sim.hierarchy_lines.size() - 1;
    std::vector<std::string> L(m + 1);
    for (std::size_t k = 1; k <= m; ++k) L[k] = rendered(sim.hierarchy_lines[k]);
    std::vector<std::string> out;
    out.push_back(L[1] + " {");
    if (m == 1) {
        out.push_back(blanks(4) + L[1] + ";");
    } else {
        for (std::size_t k = 2; k < m; ++k)
            out.push_back(blanks(4 * static_cast<int>(k - 1)) + L[k] + " {");
        out.push_back(blanks(4 * static_cast<int>(m - 1)) + L[m] + ";");
        for (int d = static_cast<int>(m) - 2; d >= 1; --d) out.push_back(blanks(4 * d) + "}");
    }
    out.push_back("}");
    rewrite_lines(sim.file(kStatementText), out);
}

void show_check(Simulation& sim, const std::string& typed_line) {
    if (typed_line.find(' ') != std::string::npos) {
        sim.cmd_output = "Command Not Found";
        return;
    }
    const std::vector<std::string> lines = read_lines(sim.file(kStatementText));
    if (sim.edit_banner == "[edit]") {
        sim.cmd_output = join_crlf(lines);
        return;
    }
    std::vector<std::string> S{"edit"};
    for (const std::string& l : lines) {
        if (l.find('}') != std::string::npos) break;
        S.push_back(trim(replace_all(l, "{", "")));
    }
    const int U = static_cast<int>(S.size()) - 1;
    std::string full;
    for (std::size_t i = 0; i < S.size(); ++i) full += (i ? " " : "") + S[i];
    std::string level = sim.edit_banner;
    if (!level.empty() && level.front() == '[') level.erase(0, 1);
    if (!level.empty() && level.back() == ']') level.pop_back();

    sim.cmd_output.clear();
    if (full.find(level) == std::string::npos) return;
    const std::string rest = level.size() + 1 < full.size() ? full.substr(level.size() + 1) : "";
    const std::string start_word(split(rest, ' ').front());
    int s = 0;
    for (int k = 1; k <= U; ++k)
        if (icontains(S[static_cast<std::size_t>(k)], start_word)) {
            s = k;
            break;
        }
    if (s == 0) return;

    std::string listing = S[static_cast<std::size_t>(s)];
    int opened = 0;
    for (int k = s + 1; k <= U; ++k) {
        const int b = k - s;
        const std::string& prev = S[static_cast<std::size_t>(k - 1)];
        if (prev.find(';') == std::string::npos) {
            listing += " {\r\n" + blanks(4 * b) + S[static_cast<std::size_t>(k)];
            ++opened;
        } else {
            listing += "\r\n" + blanks(4 * (b - 1)) + S[static_cast<std::size_t>(k)];
        }
    }
    int indent = 4 * (U - s - 1);
    for (int c = 0; c < opened - 1; ++c, indent -= 4) listing += "\r\n" + blanks(indent) + "}";
    if (opened >= 1) listing += "\r\n}";
    sim.cmd_output = listing;
}

}  // namespace trallis
