#include "store/delete_comment.h"

#include <map>
#include <vector>

#include "grammar/line_preparation.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/statement_hierarchy.h"

namespace trallis {

namespace {

constexpr const char* kCannotInsert =
    "Not able to insert the comment,Please move to the correct hirarchy";

// Key of a variable line: the block path inside its device (block words
// without regard to case) and its name (with regard to case, as everywhere).
std::string variable_key(const std::vector<std::string>& path, const std::string& name) {
    return to_lower(join_words(path)) + '\n' + name;
}

// Walks the lines of a device block (from its Begin line) and calls
// `visit(line index, block path)` for every line inside it.
template <typename Visit>
void walk_device_block(const std::vector<std::string>& lines, std::size_t device_line,
                       Visit visit) {
    std::vector<std::string> path;
    for (std::size_t j = device_line + 1; j < lines.size(); ++j) {
        const LineKind kind = line_kind(lines[j]);
        if (kind == LineKind::end) {
            if (path.empty()) return;  // the device block closed
            path.pop_back();
            continue;
        }
        if (kind == LineKind::block) {
            path.push_back(block_words(lines[j]));
            continue;
        }
        visit(j, path);
    }
}

// The variable lines of a device's block in the default text, by key, in
// their order.
std::map<std::string, std::vector<std::string>> default_lines_of(
    const std::vector<std::string>& defaults, const std::string& device) {
    std::map<std::string, std::vector<std::string>> out;
    const BlockSearch s = search_block(defaults, device, "");
    if (s.device_line == BlockSearch::npos) return out;
    walk_device_block(defaults, s.device_line,
                      [&](std::size_t j, const std::vector<std::string>& path) {
                          if (line_kind(defaults[j]) != LineKind::variable) return;
                          out[variable_key(path, variable_name(defaults[j]))].push_back(defaults[j]);
                      });
    return out;
}

// Of two comment lines in a row the first goes: a new comment replaces the
// one that stood before the statement.
std::vector<std::string> drop_replaced_comments(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool quoted = lines[i].find('"') != std::string::npos;
        if (quoted && i + 1 < lines.size() && lines[i + 1].find('"') != std::string::npos) {
            out.push_back(lines[i + 1]);
            ++i;
            continue;
        }
        out.push_back(lines[i]);
    }
    return out;
}

}  // namespace

void delete_check(Simulation& sim, const std::string& cmd_typed) {
    sim.statement.cmd_output =
        words_of(cmd_typed).size() > 1 ? "Command not found" : kDeleteQuestion;
}

void delete_config(Simulation& sim, const std::string& search_string, const std::string& banner) {
    std::vector<std::string> lines = candidate_lines(sim);
    const bool top = banner == "[edit]";
    const BlockSearch s = search_block(lines, sim.device.cur_devname, top ? "" : search_string);

    std::size_t begin = BlockSearch::npos;
    std::size_t end = BlockSearch::npos;
    if (top && s.device_line != BlockSearch::npos) {
        begin = s.device_line;
        end = block_end(lines, s.device_line);
    } else if (!top && s.found()) {
        begin = s.target;
        end = block_end(lines, s.target);
    }

    if (begin != BlockSearch::npos) {
        auto defaults =
            default_lines_of(read_lines_strict(sim.file(kDefaultText)), sim.device.cur_devname);
        std::map<std::string, std::size_t> used;
        std::vector<bool> drop(lines.size(), false);
        walk_device_block(lines, s.device_line,
                          [&](std::size_t j, const std::vector<std::string>& path) {
                              if (j <= begin || j >= end) return;
                              if (line_kind(lines[j]) == LineKind::comment) {
                                  drop[j] = true;
                                  return;
                              }
                              const std::string key = variable_key(path, variable_name(lines[j]));
                              auto it = defaults.find(key);
                              if (it == defaults.end()) return;
                              std::size_t& n = used[key];
                              if (n >= it->second.size()) return;
                              lines[j] = indentation(lines[j]) + trim(it->second[n++]);
                          });
        std::vector<std::string> out;
        out.reserve(lines.size());
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (!drop[j]) out.push_back(std::move(lines[j]));
        std::string why;
        const bool written = write_candidate_texts(sim, out, why);
        check_written(written, sim.file(kCandidateText), why);
        if (top) sim.config.config_changed = true;
    }
    check_written(clear_statement_text(sim), sim.file(kStatementText));
}

void comment_insert(Simulation& sim, const std::string& cmd_hirarchy,
                    const std::string& search_string, const std::string& comment) {
    std::vector<std::string> lines = candidate_lines(sim);
    const bool top = cmd_hirarchy == "[edit]";
    const BlockSearch s = search_block(lines, sim.device.cur_devname, join_words(banner_path_words(cmd_hirarchy)));

    std::size_t level = BlockSearch::npos;
    if (top)
        level = s.device_line;
    else if (s.found())
        level = s.target;
    if (level == BlockSearch::npos) return;
    sim.statement.cmd_output = kCannotInsert;

    const auto statement_words = words_of(search_string);
    const std::string block_line = "Begin " + search_string;
    std::string variable_line;
    if (statement_words.size() >= 2)
        variable_line = statement_words[0] + " = " + statement_words[1];
    else if (statement_words.size() == 1)
        variable_line = statement_words[0];

    // Only the level's own lines and the Begin lines of its direct children
    // are looked at.
    const std::size_t level_end = block_end(lines, level);
    std::size_t statement = BlockSearch::npos;
    for (std::size_t j = level + 1; j < level_end && j < lines.size(); ++j) {
        const LineKind kind = line_kind(lines[j]);
        const std::string trimmed = trim(lines[j]);
        if (kind == LineKind::block) {
            if (iequals(trimmed, block_line)) {
                statement = j;
                break;
            }
            j = block_end(lines, j);
            continue;
        }
        // Block words ignore letter case; a variable's name and value do not.
        if (!top && kind == LineKind::variable && trimmed == variable_line) {
            statement = j;
            break;
        }
    }
    if (statement == BlockSearch::npos) return;

    const std::string indent = indentation(lines[statement]);
    lines[statement] = indent + trim(lines[statement]);
    lines.insert(lines.begin() + static_cast<long>(statement), indent + comment);
    std::string why;
    const bool written = write_candidate_texts(sim, drop_replaced_comments(lines), why);
    check_written(written, sim.file(kCandidateText), why);
    sim.statement.cmd_output.clear();
    if (top) sim.config.config_changed = true;
}

}  // namespace trallis
