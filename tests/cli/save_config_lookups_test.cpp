// Save Config with each lookup of its files failing in turn: the check that
// refuses a save and the replace question act on one answer, so a lookup
// that fails is told in the system's words, never taken for a refusal that
// skips the question while the save then writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "store/load_save.h"
#include "support/lookup_sweep.h"
#include "support/recording_log.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

class SaveConfigLookups : public ::testing::Test {
protected:
    void SetUp() override {
        sim.log = &log;
        ASSERT_EQ(open_simulator(sim), "");
    }
    // The lookups swept are those of the whole program folder: the save's
    // files, and the program's own files that the check holds them against.
    test::LookupSweep sweep(const fs::path& chosen, const fs::path& text) {
        const fs::path tables = fs::path(text).replace_extension(".tbl");
        return {[this] {
                    prompts.messages.clear();
                    const ActionResult r = session::save_config(sim, prompts);
                    // A failure is shown with the system's words, of its kind.
                    if (r.refused()) {
                        EXPECT_EQ(r.kind, FailureKind::system) << r.reason;
                    }
                    return !r.refused();
                },
                chosen.string(),
                {text, tables},
                sim.program_folder};
    }

    test::TestProgram program;
    Simulation& sim = program.sim();
    test::ScriptedPrompts prompts;
    test::RecordingLog log;
};

TEST_F(SaveConfigLookups, EveryFailedLookupAsksFirstOrIsTold) {
    const fs::path saved = sim.file("config") / "sc.jcf";
    ASSERT_EQ(save_network(sim, saved).message, "");
    EXPECT_GT(test::sweep_failed_lookups(sweep(saved, saved), prompts), 10);
}

// Through a link the set is that of the file it leads to, and every lookup
// of the link and of that set is swept as well.
TEST_F(SaveConfigLookups, ThroughALinkEveryFailedLookupAsksFirstOrIsTold) {
    const fs::path text = sim.file("config") / "lab3.jcf";
    ASSERT_EQ(save_network(sim, text).message, "");
    const fs::path link = sim.file("config") / "ln.jcf";
    fs::create_symlink("lab3.jcf", link);
    EXPECT_GT(test::sweep_failed_lookups(sweep(link, text), prompts), 10);
}

}  // namespace
}  // namespace trallis
