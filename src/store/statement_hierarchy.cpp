#include "store/statement_hierarchy.h"

#include <algorithm>
#include <memory>

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"

namespace trallis {

namespace {

// A collected line as the listing shows it: a block line by its words, a
// variable line trimmed.
std::string rendered(const std::string& line) {
    if (line_kind(line) == LineKind::block) return block_words(line);
    return trim(line);
}

// Words from..to (both included) joined by single blanks.
std::string joined_words(const CmdWords& words, int from, int to) {
    std::string s;
    for (int i = from; i <= to && i < kCmdWords; ++i) {
        if (i > from) s += ' ';
        s += words[static_cast<std::size_t>(i)];
    }
    return s;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

}  // namespace

void ChkForHieriarchy(Simulation& sim, const CmdWords& words, bool next_level,
                      bool leaf_statement, int cmds_level) {
    if (leaf_statement) return;
    if (next_level) {
        if (sim.statement.pending_stmt_level == 0)
            sim.statement.pending_stmt_level = static_cast<std::int16_t>(cmds_level);
        return;
    }
    int level =
        sim.statement.pending_stmt_level != 0 ? sim.statement.pending_stmt_level : cmds_level;
    if (level >= kCmdWords) level = cmds_level;  // a level from a statement of another shape
    const std::string parent = joined_words(words, 0, level - 1);
    sim.statement.pending_stmt_level = 0;
    AddStatement(sim, parent);
}

void AddStatement(Simulation& sim, const std::string& search_string) {
    if (!search_string.empty()) {
        const std::vector<std::string>& lines = candidate_lines(sim);
        collect_on_the_way(sim, lines, search_block(lines, sim.device.cur_devname, search_string));
    }
    sim.config.config_changed = true;
}

namespace {

// The collected lines as a tree: a line collected again under the same
// parent (each writer and each container level collects the whole way to its
// block) stands once.
struct Node {
    std::string text;
    bool block = false;
    std::vector<std::unique_ptr<Node>> children;

    Node* child(const std::string& line, bool is_block) {
        for (auto& c : children)
            if (c->block == is_block && c->text == line) return c.get();
        children.push_back(std::make_unique<Node>());
        children.back()->text = line;
        children.back()->block = is_block;
        return children.back().get();
    }
};

std::size_t depth_of(const std::string& line) {
    return indentation(line).size() / 5;  // five blanks a level
}

// A block with content opens a brace; a leaf, or a block collected without
// content, stands as a statement.
void render(const Node& n, int depth, std::vector<std::string>& out) {
    if (n.block && !n.children.empty()) {
        out.push_back(blanks(4 * depth) + rendered(n.text) + " {");
        for (const auto& c : n.children) render(*c, depth + 1, out);
        out.push_back(blanks(4 * depth) + "}");
    } else {
        out.push_back(blanks(4 * depth) + rendered(n.text) + ";");
    }
}

}  // namespace

void create_current_config(Simulation& sim) {
    if (sim.statement.hierarchy_lines.size() < 2) return;
    std::vector<std::string> out;
    if (sim.statement.hierarchy_lines.size() == 2) {
        // One line serves as block and as statement.
        const std::string only = rendered(sim.statement.hierarchy_lines[1]);
        out = {only + " {", blanks(4) + only + ";", "}"};
    } else {
        Node root;
        std::vector<Node*> path;  // the blocks of the current way, outermost first
        for (std::size_t i = 1; i < sim.statement.hierarchy_lines.size(); ++i) {
            const std::string& line = sim.statement.hierarchy_lines[i];
            if (line_kind(line) == LineKind::block) {
                const std::size_t parent_depth =
                    std::min(std::max<std::size_t>(depth_of(line), 1) - 1, path.size());
                path.resize(parent_depth);
                Node* parent = path.empty() ? &root : path.back();
                path.push_back(parent->child(line, true));
            } else {
                // A variable line belongs to the block one level out from it.
                const std::size_t d = std::min(depth_of(line) > 0 ? depth_of(line) - 1 : 0, path.size());
                Node* parent = d == 0 ? &root : path[d - 1];
                parent->child(line, false);
            }
        }
        for (const auto& c : root.children) render(*c, 0, out);
    }
    sim.statement.statement_text = std::move(out);
}

Outcome<void> clear_statement_text(Simulation& sim) {
    sim.statement.forget_rendering();
    return write_text(sim.file(kStatementText), "");
}

void show_check(Simulation& sim, const std::string& typed_line) {
    if (typed_line.find(' ') != std::string::npos) {
        sim.statement.cmd_output = "Command Not Found";
        return;
    }
    const std::vector<std::string>& lines = sim.statement.statement_text;
    if (sim.prompt.edit_banner == "[edit]") {
        sim.statement.cmd_output = join_crlf(lines);
        return;
    }
    std::vector<std::string> S{"edit"};
    for (const std::string& l : lines) {
        if (l.find('}') != std::string::npos) break;
        S.push_back(trim(replace_all(l, "{", "")));
    }
    const int U = static_cast<int>(S.size()) - 1;
    const std::string full = join_words(S);
    std::string level = sim.prompt.edit_banner;
    if (!level.empty() && level.front() == '[') level.erase(0, 1);
    if (!level.empty() && level.back() == ']') level.pop_back();

    sim.statement.cmd_output.clear();
    if (full.find(level) == std::string::npos) return;
    const std::string rest = level.size() + 1 < full.size() ? full.substr(level.size() + 1) : "";
    const std::string start_word(split(rest, ' ').front());
    int s = 0;
    for (int k = 1; k <= U; ++k)
        // The start word in its own letter case: a lower-case parent line
        // holding the same letters is no start line.
        if (S[static_cast<std::size_t>(k)].find(start_word) != std::string::npos) {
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
    // Close the opened braces from the innermost out (below the outermost,
    // which closes at the margin).
    int indent = 4 * (opened - 1);
    for (int c = 0; c < opened - 1; ++c, indent -= 4) listing += "\r\n" + blanks(indent) + "}";
    if (opened >= 1) listing += "\r\n}";
    sim.statement.cmd_output = listing;
}

}  // namespace trallis
