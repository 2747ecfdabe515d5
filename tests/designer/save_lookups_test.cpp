// The designer's Export and Save As with each lookup of their files failing
// in turn: the check that refuses them and the replace question act on one
// answer, so a lookup that fails is told in the system's words, never taken
// for a refusal that skips the question while the file is then written.
#include "designer_fixture.h"

#include <filesystem>

#include "platform/text_file.h"
#include "support/lookup_sweep.h"

namespace trallis::test {
namespace {

namespace fs = std::filesystem;

class DesignerSaveLookups : public DesignerTest {
protected:
    DesignerSaveLookups() { d().set_picture_renderer(&picture); }
    fs::path user(const std::string& name) { return program.folder() / name; }
    void design() {
        place("J2350", 100, 100);
        place("J2350", 300, 100);
        cable("Gigabit Ethernet", {110, 110}, {310, 110});
    }
    // The door run once: false when it showed a critical message.
    std::function<bool()> door(void (Designer::*action)()) {
        return [this, action] {
            prompts.message_boxes.clear();
            (d().*action)();
            for (const ScriptedPrompts::Box& box : prompts.message_boxes)
                if (box.icon == Icon::critical) return false;
            return true;
        };
    }

    // The sweep of Export to `chosen`, whose set is the three files named
    // after `text`.
    int sweep_export(const std::string& chosen, const std::string& text) {
        const fs::path jcf = user(text + ".jcf"), tbl = user(text + ".tbl"),
                       jpg = user(text + ".jpg");
        return sweep_failed_lookups({door(&Designer::export_network),
                                     user(chosen).string(),
                                     {jcf, tbl, jpg},
                                     program.folder()},
                                    prompts);
    }

    KeptPicture picture;
};

TEST_F(DesignerSaveLookups, ExportAsksFirstOrTellsEveryFailedLookup) {
    design();
    // A design file open, so that the export is checked against it too.
    prompts.files = {user("net.dgm").string()};
    d().save_design();
    ASSERT_TRUE(fs::exists(user("net.dgm")));
    ASSERT_TRUE(d().export_to(user("ex.jcf")));
    EXPECT_GT(sweep_export("ex.jcf", "ex"), 10);
}

TEST_F(DesignerSaveLookups, ThroughALinkExportAsksFirstOrTellsEveryFailedLookup) {
    design();
    ASSERT_TRUE(d().export_to(user("lab3.jcf")));
    fs::create_symlink("lab3.jcf", user("ln.jcf"));
    EXPECT_GT(sweep_export("ln.jcf", "lab3"), 10);
}

TEST_F(DesignerSaveLookups, SaveAsAsksFirstOrTellsEveryFailedLookup) {
    design();
    ASSERT_TRUE(write_text(user("kept.dgm"), "an older design\r\n"));
    EXPECT_GT(sweep_failed_lookups({door(&Designer::save_design),
                                    user("kept.dgm").string(),
                                    {user("kept.dgm")},
                                    program.folder(),
                                    0},
                                   prompts),
              3);
}

}  // namespace
}  // namespace trallis::test
