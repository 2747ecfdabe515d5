/*
 * Table test of exit_quit_check: for a line typed at a given edit banner with a given
 * config_changed flag, it checks the reply, the banner afterwards, the prompt and the CLI mode. It
 * also checks that config_changed keeps its value. Each case builds its own TestProgram, so cases
 * share no state.
 */
#include <gtest/gtest.h>

#include "cli/leave_config.h"
#include "store_fixture.h"
#include "support/test_program.h"

namespace trallis {
namespace {

TEST(LeaveConfig, ExitAndQuitForms) {
    struct Case {
        const char* banner;
        const char* line;
        bool changed;
        const char* banner_after;  // "" = operational mode
        const char* answer;
    };
    // Expected only when leaving with config_changed set; leaving without changes prints nothing.
    const char* warning =
        "The configuration has been changed but not committed\r\nExiting Configuration Mode";
    // Leaving accepts exit or quit alone or followed by configuration-mode or one of its prefixes,
    // such as conf or c; upper case, another word, an extra word or a longer word keep the mode
    // and answer Command Not Found.
    const Case cases[] = {
        {"[edit]", "exit", false, "", ""},
        {"[edit]", "quit", true, "", warning},
        {"[edit interfaces ge-0/0/0]", "exit configuration-mode", true, "", warning},
        {"[edit interfaces ge-0/0/0]", "quit conf", false, "", ""},
        {"[edit protocols]", "exit c", false, "", ""},
        {"[edit]", "exit CONF", true, "[edit]", "Command Not Found"},
        {"[edit]", "exit mode", true, "[edit]", "Command Not Found"},
        {"[edit system]", "exit now", true, "[edit system]", "Command Not Found"},
        {"[edit system]", "exit configuration-mode now", true, "[edit system]", "Command Not Found"},
        {"[edit]", "quit configuration-modes", false, "[edit]", "Command Not Found"},
    };
    for (const Case& c : cases) {
        test::TestProgram p;
        Simulation& sim = p.sim();
        test::open_default_lab(sim);
        sim.prompt.edit_banner = c.banner;
        sim.config.config_changed = c.changed;
        sim.statement.cmd_output.clear();
        exit_quit_check(sim, c.line);
        EXPECT_EQ(sim.statement.cmd_output, c.answer) << c.line;
        EXPECT_EQ(sim.prompt.edit_banner, c.banner_after) << c.line;
        // An empty expected banner means the mode was left, so the prompt must end in > and the
        // mode be Operational.
        const bool left = std::string(c.banner_after).empty();
        EXPECT_EQ(sim.prompt.cli_prompt, left ? "user@R1>" : "user@R1#") << c.line;
        EXPECT_EQ(sim.prompt.cli_mode, left ? CliMode::Operational : CliMode::Configuration)
            << c.line;
        EXPECT_EQ(sim.config.config_changed, c.changed) << c.line;  // read, never changed
    }
}

}  // namespace
}  // namespace trallis
