/*
 * Answers first-word questions of the console from the grammar tables: completing a typed first
 * word, and building the help lists of first words. Operational mode reads commands1, filtered by
 * mode code and stored device kind. Configuration mode reads configmode_cmds1. Completion returns
 * the full word or a status text. The help functions leave their list text in
 * sim.statement.cmd_output.
 */
#include "completion/first_level.h"

#include "completion/help_list.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// A verb description longer than this wraps: its first kWrapAt characters,
// then the rest on a line indented one column less than the descriptions.
constexpr std::size_t kWrapLonger = 92;
constexpr std::size_t kWrapAt = 80;
constexpr std::size_t kWrapIndent = 13;

// A 100-character description becomes its first 80 characters, CRLF, 13 blanks, then the last 20;
// a 92-character one stays whole.
std::string wrapped(const std::string& desc) {
    if (desc.size() <= kWrapLonger) return desc;
    std::string out = desc.substr(0, kWrapAt);
    out.append(kCrLf);
    out.append(kWrapIndent, ' ');
    out.append(desc, kWrapAt);
    return out;
}

}  // namespace

std::string Cmd_Fill_Level1(Simulation& sim, CliMode mode, const std::string& level1_cmd) {
    // The typed word becomes a LIKE prefix pattern: "sh" becomes "sh%", which matches every first
    // word that starts with "sh".
    const std::string pattern = level1_cmd + "%";
    if (!sim.db.like_pattern_fits(pattern)) return std::string(kCommandNotFound);
    // Every Space and Tab of a line asks again for its first word: the rows
    // found are kept until a table changes.
    const std::vector<DbRow>& rows =
        mode == CliMode::Operational
            ? sim.db.query_kept(
                  "SELECT command FROM commands1 WHERE command LIKE ? AND "
                  "commandmode = ? AND ref = ? ORDER BY \"index\" LIMIT 2",
                  pattern, std::string(cli_mode_code(CliMode::Operational)),
                  stored_device_kind(sim.device.dev_type))
            : sim.db.query_kept(
                  "SELECT command FROM configmode_cmds1 WHERE command LIKE ? "
                  "ORDER BY rowid LIMIT 2",
                  pattern);
    // LIMIT 2 is enough to tell none, one or several: two rows mean the prefix begins more than
    // one first word, even if one of them equals the typed word exactly.
    if (rows.empty()) return std::string(kCommandNotFound);
    if (rows.size() > 1) return std::string(kAmbiguousCommand);
    return rows.front().text(std::size_t{0});
}

bool Help_Conf_FirstLevel(Simulation& sim, const std::string& config_cmd) {
    HelpList list;
    const std::string pattern = config_cmd + "%";
    // A word too long to be a pattern names no verb.
    const bool fits = sim.db.like_pattern_fits(pattern);
    // With conf_prefix_help set, the list holds only the configuration verbs that start with the
    // word. Otherwise, a word that begins any verb lists every configuration-mode first word of
    // commands1 for this device kind.
    if (fits && sim.statement.conf_prefix_help) {
        for (const DbRow& r : sim.db.query("SELECT command, command_desc FROM configmode_cmds1 "
                                           "WHERE command LIKE ? ORDER BY rowid",
                                           pattern))
            list.add_word(r.text(std::size_t{0}), r.text(std::size_t{1}));
    } else if (fits &&
               sim.db.query_one("SELECT 1 FROM configmode_cmds1 WHERE command LIKE ?", pattern)) {
        for (const DbRow& r : sim.db.query("SELECT command, command_desc FROM commands1 "
                                           "WHERE commandmode = ? AND ref = ? ORDER BY command",
                                           cli_mode_code(CliMode::Configuration),
                                           stored_device_kind(sim.device.dev_type)))
            list.add_word(r.text(std::size_t{0}), r.text(std::size_t{1}));
    }
    // cmd_output is overwritten even when nothing matched; the result tells whether any word was
    // listed.
    sim.statement.cmd_output = list.text();
    return !list.empty();
}

void Help_CmdLinePrompt(Simulation& sim, CliMode mode) {
    HelpList list;
    // Operational descriptions are listed as stored, and configuration ones go through wrapped;
    // both are aligned at kFirstLevelColumn.
    if (mode == CliMode::Operational) {
        for (const DbRow& r : sim.db.query("SELECT command, command_desc FROM commands1 "
                                           "WHERE commandmode = ? AND ref = ? ORDER BY command",
                                           cli_mode_code(CliMode::Operational),
                                           stored_device_kind(sim.device.dev_type)))
            list.add_word(r.text(std::size_t{0}), r.text(std::size_t{1}), kFirstLevelColumn);
    } else {
        for (const DbRow& r :
             sim.db.query("SELECT command, command_desc FROM configmode_cmds1 ORDER BY command"))
            list.add_word(r.text(std::size_t{0}), wrapped(r.text(std::size_t{1})),
                          kFirstLevelColumn);
    }
    sim.statement.cmd_output = list.text();
}

}  // namespace trallis
