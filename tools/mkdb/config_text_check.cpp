/*
 * Reads the blocks and variable lines of each device in a configuration text and checks every
 * grammar row that writes variables against them. read_text_blocks keeps a stack of open blocks
 * per device, so each block records the words of its enclosing blocks followed by its own.
 * variable_path climbs a row's ref links up to level 1 and picks the rows whose words form the
 * block path. check_variables matches that path against the blocks of each device of the row's
 * kind and refuses rows whose block or variable line is absent.
 */
#include "config_text_check.h"

#include <algorithm>
#include <set>

#include "platform/text_util.h"
#include "store/config_text.h"

namespace trallis::mkdb {

namespace {

// A device kind as the refusals name it.
std::string kind_name(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Router: return "router";
        case DeviceKind::Switch: return "switch";
        case DeviceKind::Pc: return "PC";
    }
    // Reached only for a value outside the three listed enumerators; the message then carries an
    // empty kind name.
    return {};
}

}  // namespace

std::map<std::string, std::vector<TextBlock>> read_text_blocks(
    const std::vector<std::string>& lines) {
    // Lines are told apart as the configuration text readers do.
    std::map<std::string, std::vector<TextBlock>> out;
    std::string device;
    std::vector<std::size_t> open;  // indices of the open blocks of `device`
    bool own_lines = false;         // still among the own lines of open.back()
    for (const std::string& line : lines) {
        // Outside a device only a line beginning 'Begin ' matters: the rest, trimmed, names the
        // device, and out[device] creates its entry so a device with no blocks still counts as
        // present.
        if (device.empty()) {
            if (line.rfind("Begin ", 0) == 0) {
                device = trim(line.substr(6));
                out[device];
                open.clear();
                own_lines = false;
            }
            continue;
        }
        auto& blocks = out[device];
        const LineKind kind = line_kind(line);
        // A block's path copies the enclosing block's path and appends its own words, e.g. block
        // 'b c' inside block 'a' gets the path a, b, c; its index goes on the stack so the
        // following lines attach to it.
        if (kind == LineKind::block) {
            TextBlock b;
            if (!open.empty()) b.path = blocks[open.back()].path;
            for (auto& w : words_of(block_words(line))) b.path.push_back(w);
            blocks.push_back(b);
            open.push_back(blocks.size() - 1);
            own_lines = true;
        } else if (kind == LineKind::end) {
            if (open.empty()) device.clear();
            else open.pop_back();
            own_lines = false;
        } else if (kind == LineKind::variable && own_lines && !open.empty()) {
            if (line.find('=') != std::string::npos)
                blocks[open.back()].variables.push_back(variable_name(line));
        }
    }
    return out;
}

std::vector<const SourceRow*> variable_path(const GrammarBuilder& grammar, const SourceRow& row) {
    // The chain of rows from level 1 down to `row`.
    std::vector<const SourceRow*> chain{&row};
    // Climbs one level at a time: the parent is a row one level up whose index equals this row's
    // ref; if several match the last one found is used, and if none does the row has no path.
    while (chain.back()->level > 1) {
        const SourceRow* child = chain.back();
        const SourceRow* parent = nullptr;
        for (const SourceRow& r : grammar.rows())
            if (r.level == child->level - 1 && r.index == child->ref) parent = &r;
        if (!parent) return {};
        chain.push_back(parent);
    }
    std::reverse(chain.begin(), chain.end());  // chain[j] is the row of level j + 1
    // An end marker's variables are written at the level of the row it ends.
    const int k = row.is_end_marker() ? row.level - 1 : row.level;
    // Below 3 there is no level k-2 to consult, so levels 1 and 2 get no path.
    if (k < 3) return {};
    auto at = [&](int level) { return chain[static_cast<std::size_t>(level - 1)]; };
    // Words 1 .. k-2, then word k-1 when its row is no leaf statement or the
    // row before it keeps the next word on its own line.
    std::vector<const SourceRow*> path;
    // Example: with k = 5 the path takes the rows of levels 1 to 3, and the level-4 row too unless
    // it is a leaf statement and the level-3 row lacks 'same'.
    for (int j = 1; j <= k - 2; ++j) path.push_back(at(j));
    if (!at(k - 1)->leaf_stmt || at(k - 2)->nextcmd_same_hierarchy) path.push_back(at(k - 1));
    return path;
}

std::vector<DataError> check_variables(const GrammarBuilder& grammar,
                                       const std::map<std::string, std::vector<TextBlock>>& text,
                                       const std::map<std::string, DeviceKind>& kinds_of_devices,
                                       const std::string& text_name) {
    std::vector<DataError> errors;
    // Keyed by source file and line, which the per-kind copies of one grammar line share, so each
    // line is refused at most once, with its first message.
    std::set<std::pair<std::string, int>> reported;
    auto refuse = [&](const SourceRow& r, const std::string& msg) {
        if (reported.insert({r.file, r.line}).second) errors.push_back({r.file, r.line, msg});
    };
    // The devices whose blocks stand for each kind.
    std::map<DeviceKind, std::vector<std::string>> devices_of_kind;
    // Only devices present in the text are grouped; a device named in kinds_of_devices but absent
    // from the text is skipped.
    for (const auto& [device, kind] : kinds_of_devices)
        if (text.count(device)) devices_of_kind[kind].push_back(device);
    // Null for a kind with no device and no fallback, e.g. a switch row when the text has no
    // switch device; such rows go unchecked.
    auto devices_for = [&](DeviceKind kind) -> const std::vector<std::string>* {
        if (auto it = devices_of_kind.find(kind); it != devices_of_kind.end()) return &it->second;
        // A PC's text has the router layout.
        if (auto it = devices_of_kind.find(DeviceKind::Router);
            kind == DeviceKind::Pc && it != devices_of_kind.end())
            return &it->second;
        return nullptr;
    };

    for (const SourceRow& row : grammar.rows()) {
        std::vector<std::string> vars;
        // Empty variable slots are dropped; vars[0], the first named variable, is the one quoted
        // in messages.
        for (const auto& v : row.routvar)
            if (!v.empty()) vars.push_back(v);
        if (vars.empty()) continue;
        const auto path = variable_path(grammar, row);
        if (path.empty()) {
            refuse(row, "variable " + vars[0] +
                            " is never written: a statement's first two words have no block path");
            continue;
        }
        const std::vector<std::string>* devices = devices_for(row.kind);
        if (!devices) continue;  // no text of this layout to check against
        for (const std::string& device : *devices) {
            const TextBlock* found = nullptr;
            // text.at cannot throw, since devices_of_kind holds only names that text contains. A
            // block fits when its path has the same length and each word equals the row's command
            // exactly, placeholder rows matching any word; only the first fitting block is
            // checked.
            for (const TextBlock& b : text.at(device)) {
                if (b.path.size() != path.size()) continue;
                bool match = true;
                for (std::size_t i = 0; i < path.size() && match; ++i)
                    match = path[i]->is_placeholder() || path[i]->command == b.path[i];
                if (match) {
                    found = &b;
                    break;
                }
            }
            // The first device lacking the block ends the check of this row; later devices are not
            // looked at.
            if (!found) {
                refuse(row, "variable " + vars[0] + " is written into the block '" +
                                joined_commands(path) + "', which the " + kind_name(row.kind) +
                                " " + device + " of " + text_name + " lacks");
                break;
            }
            // Variable names compare case-insensitively; the first missing one refuses the row and
            // ends its checks on this device, while the remaining devices are still visited.
            for (const std::string& v : vars) {
                const bool has = std::any_of(found->variables.begin(), found->variables.end(),
                                             [&](const std::string& n) { return iequals(n, v); });
                if (!has) {
                    refuse(row, "block '" + joined_commands(path) + "' of " + device + " in " + text_name +
                                    " has no variable line " + v);
                    break;
                }
            }
        }
    }
    return errors;
}

}  // namespace trallis::mkdb
