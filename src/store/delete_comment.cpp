#include "store/delete_comment.h"

#include <map>
#include <optional>
#include <vector>

#include "grammar/line_preparation.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/block_rows.h"
#include "store/config_text.h"
#include "store/host_names.h"
#include "store/statement_hierarchy.h"
#include "store/switch_port_text.h"

namespace trallis {

namespace {

// What `delete` says of the lines it found no default value for.
constexpr const char* kKeptOneWarning =
    "warning: 1 statement under this level has no default value and was kept";
constexpr const char* kKeptManyWarning =
    " statements under this level have no default value and were kept";

// What `delete` says at a level that holds neither text nor rows.
constexpr const char* kNothingToReset = "warning: nothing under this level has a default value";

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

// The key of a line in the defaults of a kind of device: the interface's name
// and the kind of its options block left out, so that one interface block
// gives the defaults of every interface.
std::string kind_key(std::vector<std::string> path, const std::string& name) {
    if (path.size() >= 2 && iequals(path[0], "interfaces")) path[1] = "*";
    for (std::string& word : path)
        if (word.ends_with("-options")) word = "-options";
    return variable_key(path, name);
}

// What a new switch is given: the blocks of a switch port, the routed VLAN
// interface and the management port, each with the same lines under its
// unit 0, as a device block named "switch".
std::vector<std::string> switch_defaults() {
    std::vector<std::string> lines = {"Begin switch", "     Begin system",
                                      "          hostname = switch", "     End",
                                      "     Begin interfaces"};
    for (std::string& line : switch_port_text("port", "unassigned"))
        lines.push_back(std::move(line));
    lines.push_back("     End");
    lines.push_back("End");
    return lines;
}

// The variable lines that a new device of the active device's kind is
// given, by kind key: a switch's as the designer exports them; a router's
// or a PC's those of the default text's first device, whose interface block
// the export gives every router port. None for a device of no known kind.
std::map<std::string, std::vector<std::string>> kind_defaults_of(
    Simulation& sim, const std::optional<StoredDevice>& stored,
    const std::vector<std::string>& default_text) {
    std::map<std::string, std::vector<std::string>> out;
    if (!stored) return out;
    const bool is_switch = stored->kind == DeviceKind::Switch;
    const std::vector<std::string> lines = is_switch ? switch_defaults() : default_text;
    if (lines.empty() || line_kind(lines[0]) != LineKind::block) return out;
    const BlockSearch s = search_block(lines, block_words(lines[0]), "");
    if (s.device_line == BlockSearch::npos) return out;
    walk_device_block(lines, s.device_line,
                      [&](std::size_t j, const std::vector<std::string>& path) {
                          if (line_kind(lines[j]) != LineKind::variable) return;
                          const std::string name = variable_name(lines[j]);
                          // A device's host name is its own name.
                          const std::string line =
                              path.size() == 1 && iequals(path[0], "system") && name == "hostname"
                                  ? indentation(lines[j]) + "hostname = " + sim.device.cur_devname
                                  : lines[j];
                          out[kind_key(path, name)].push_back(line);
                      });
    return out;
}

// Whether a new device of `kind` holds the block at `path` whole, so that a
// line there without a default value is one such a device lacks: a switch's
// "system" holds its host name alone (the domain name, the name server and
// the backup router are statements added to it).
bool lacked_by_new_device(DeviceKind kind, const std::vector<std::string>& path) {
    return kind == DeviceKind::Switch && path.size() == 1 && iequals(path[0], "system");
}

// Resets the variable lines between `begin` and `end` (a block of the device
// block at `device_line`) to their default values and drops the comment lines
// among them. A line is paired with the default line of the same device,
// block path and name (the n-th with the n-th), else with its kind's; a line
// with neither keeps its value, and its block path is returned, unless a new
// device of its kind lacks it: then it goes.
std::vector<std::vector<std::string>> reset_to_defaults(Simulation& sim,
                                                        std::vector<std::string>& lines,
                                                        std::size_t device_line, std::size_t begin,
                                                        std::size_t end) {
    const std::vector<std::string> default_text = read_lines_strict(sim.file(kDefaultText));
    const auto defaults = default_lines_of(default_text, sim.device.cur_devname);
    const auto stored = stored_device(sim.db, sim.device.cur_devname);
    const auto kind_defaults = kind_defaults_of(sim, stored, default_text);
    const auto default_line = [&](const std::string& key, const std::string& kind,
                                  std::size_t n) -> const std::string* {
        for (const auto* table : {&defaults, &kind_defaults}) {
            const auto it = table->find(table == &defaults ? key : kind);
            if (it != table->end() && n < it->second.size()) return &it->second[n];
        }
        return nullptr;
    };
    std::map<std::string, std::size_t> used;
    std::vector<bool> drop(lines.size(), false);
    std::vector<std::vector<std::string>> kept;
    walk_device_block(lines, device_line, [&](std::size_t j, const std::vector<std::string>& path) {
        if (j <= begin || j >= end) return;
        if (line_kind(lines[j]) == LineKind::comment) {
            drop[j] = true;
            return;
        }
        const std::string name = variable_name(lines[j]);
        const std::string key = variable_key(path, name);
        if (const std::string* line = default_line(key, kind_key(path, name), used[key]++))
            lines[j] = indentation(lines[j]) + trim(*line);
        else if (stored && lacked_by_new_device(stored->kind, path))
            drop[j] = true;
        else
            kept.push_back(path);
    });
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::size_t j = 0; j < lines.size(); ++j)
        if (!drop[j]) out.push_back(std::move(lines[j]));
    lines = std::move(out);
    return kept;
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

// Whether another device of the network carries `name` as its host name.
bool carried_by_another(const Simulation& sim, const std::string& name) {
    for (const auto& row : sim.network.dev_list)
        if (!row[0].empty() && row[0] != sim.device.cur_devname && row[1] == name) return true;
    return false;
}

}  // namespace

void delete_check(Simulation& sim, const std::string& cmd_typed) {
    // The verb however it was spelled (`del`, `Delete`): a question asked
    // always waits for its answer.
    const bool alone = words_of(cmd_typed).size() <= 1;
    sim.statement.cmd_output = alone ? kDeleteQuestion : "Command not found";
    sim.statement.delete_confirm_pending = alone;
}

void delete_config(Simulation& sim, const std::string& search_string, const std::string& banner) {
    // Cleared first: a failure here leaves the level as it was.
    check_written(clear_statement_text(sim), sim.file(kStatementText));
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

    const std::vector<std::string> level =
        top ? std::vector<std::string>{} : words_of(search_string);
    if (begin == BlockSearch::npos) {
        // A level without text of its own (a switch keeps its VLAN, PoE and
        // spanning-tree settings in its tables only) still has its rows.
        Transaction t(sim.db);
        const bool has_rows = reset_block_rows(sim, level);
        t.commit();
        if (!has_rows) sim.statement.cmd_output = kNothingToReset;
    } else {
        const std::string host_before = text_host_name(lines, sim.device.cur_devname);
        const std::vector<std::vector<std::string>> kept =
            reset_to_defaults(sim, lines, s.device_line, begin, end);
        // The host name put back must be free in the network, as the
        // host-name statement requires: two devices of one name would make
        // the prompt, ping and telnet by name ambiguous.
        const std::string host_after = text_host_name(lines, sim.device.cur_devname);
        if (host_after != host_before && carried_by_another(sim, host_after)) {
            sim.statement.cmd_output = "Hostname already assigned";
            return;
        }
        // The rows that the block's statements wrote go back with its text.
        Transaction t(sim.db);
        static_cast<void>(reset_block_rows(sim, level, kept));
        check_written(write_candidate_texts(sim, lines), sim.file(kCandidateText));
        t.commit();
        // The names of the text as written, not read back.
        host_names_follow_text(sim, lines);
        if (top) sim.config.config_changed = true;
        if (kept.size() == 1)
            sim.statement.cmd_output = kKeptOneWarning;
        else if (kept.size() > 1)
            sim.statement.cmd_output = "warning: " + std::to_string(kept.size()) + kKeptManyWarning;
    }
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
    check_written(write_candidate_texts(sim, drop_replaced_comments(lines)),
                  sim.file(kCandidateText));
    sim.statement.cmd_output.clear();
    if (top) sim.config.config_changed = true;
}

}  // namespace trallis
