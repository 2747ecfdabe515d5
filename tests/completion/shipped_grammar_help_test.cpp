// Help and completion over the whole shipped grammar, for every device kind
// and both modes: every keyword path lists each of its children, and every
// keyword child completes from its full word.
#include <gtest/gtest.h>

#include <functional>

#include "completion/command_complete.h"
#include "completion/help_complete.h"
#include "completion/help_middle.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis {
namespace {

// One grammar row: index is the key that its children's ref points to, and nextlevel says it has
// children.
struct Row {
    std::int64_t index;
    std::string command;
    std::string desc;
    bool nextlevel;
};

// Each level has its own table, commandsN. Level-1 rows are chosen by device kind code and mode,
// and deeper rows by their parent's index. The deeper query still binds the mode code in a second
// placeholder, so one query call fits both shapes.
std::vector<Row> rows_under(Database& db, int level, std::int64_t ref, CliMode mode) {
    std::vector<Row> out;
    const std::string sql =
        "SELECT \"index\", command, command_desc, nextlevel FROM commands" + std::to_string(level) +
        (level == 1 ? " WHERE ref = ? AND commandmode = ?" : " WHERE ref = ? AND ? <> ''");
    for (const DbRow& r : db.query(sql, ref, cli_mode_code(mode)))
        out.push_back({r.integer(std::size_t{0}), r.text(std::size_t{1}), r.text(std::size_t{2}),
                       r.flag(std::size_t{3})});
    return out;
}

// The padding counts the stored word, so end_cmd (7 letters) gets 33 blanks after "carriage
// return", the same line that end_marker builds in the fixture test.
std::string entry_of(const Row& r) {
    const std::string shown = r.command == "end_cmd" ? "carriage return" : r.command;
    return "\r\n" + shown + std::string(r.command.size() < 40 ? 40 - r.command.size() : 0, ' ') + r.desc;
}

// Returns true when another sibling is longer and starts with r's word, ignoring case. For
// example, "interface" begins "interfaces", so completing the full word "interface" is ambiguous.
bool begins_another(const std::vector<Row>& siblings, const Row& r) {
    for (const Row& s : siblings)
        if (s.command != r.command && s.command.size() > r.command.size() &&
            iequals(std::string_view(s.command).substr(0, r.command.size()), r.command))
            return true;
    return false;
}

TEST(ShippedGrammarHelp, EveryKeywordPathListsAndCompletesItsChildren) {
    test::TestProgram program;
    Simulation& sim = program.sim();
    int paths = 0;
    for (DeviceKind kind : kDeviceKinds) {
        for (const CliMode mode : {CliMode::Operational, CliMode::Configuration}) {
            // The device is reopened for each kind and mode. In configuration mode every line gets
            // the "set " prefix.
            test::open_device(sim, "R1", kind, "M10i", mode);
            const std::string verb = mode == CliMode::Configuration ? "set " : "";
            // Visits a keyword row at `level` reached by `path` (the words before it).
            std::function<void(int, const std::string&, const std::vector<Row>&)> visit =
                [&](int level, const std::string& path, const std::vector<Row>& siblings) {
                    for (const Row& r : siblings) {
                        // The end marker and placeholder rows cannot be typed as keywords, so they
                        // are neither completed nor descended into.
                        if (r.command == "end_cmd" || r.command[0] == '<') continue;
                        const std::string line = path.empty() ? r.command : path + " " + r.command;
                        const std::string typed = verb + line;
                        SCOPED_TRACE("kind " + std::to_string(stored_device_kind(kind)) + " " +
                                     std::string(cli_mode_code(mode)) + " [" + typed + "]");
                        // The word itself completes and is listed inside the word.
                        const std::string expected =
                            begins_another(siblings, r) ? "Ambigiuos Command" : r.command;
                        EXPECT_EQ(command_complete(sim, mode, typed, typed), expected);
                        Help_CmdMiddle(sim, mode, typed, typed);
                        EXPECT_NE(sim.statement.cmd_output.find(entry_of(r)), std::string::npos);
                        ++paths;
                        // Level 10 is the deepest table, so rows there are never expanded even if
                        // they are marked as having children.
                        if (!r.nextlevel || level == 10) continue;
                        const std::vector<Row> children = rows_under(program.db(), level + 1, r.index, mode);
                        help_CmdComplete(sim, mode, typed, typed);
                        for (const Row& c : children)
                            EXPECT_NE(sim.statement.cmd_output.find(entry_of(c)), std::string::npos) << c.command;
                        visit(level + 1, line, children);
                    }
                };
            // The walk starts from this kind's level-1 rows in this mode, with an empty path.
            visit(1, "", rows_under(program.db(), 1, stored_device_kind(kind), mode));
        }
    }
    // This guards against a walk that visited almost nothing and so proved nothing.
    EXPECT_GT(paths, 100);
}

}  // namespace
}  // namespace trallis
