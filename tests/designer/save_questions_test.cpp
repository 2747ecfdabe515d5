// The questions around saving: the overwrite question about the file
// actually written, and no save question for a design that holds nothing.
#include "designer_fixture.h"

#include "platform/text_file.h"

namespace trallis::test {
namespace {

TEST_F(DesignerTest, SaveAsksAboutTheNameWritten) {
    place("PC", 100, 100);
    const std::string typed = (program.folder() / "user" / "net").string();
    const std::string written = typed + ".dgm";
    ASSERT_TRUE(write_text(written, "kept\r\n"));
    const std::string question = "net.dgm already exists.\r\nDo you want to replace it?";

    prompts.files = {typed};
    prompts.answers = {Answer::no};
    d().save_design();
    EXPECT_EQ(prompts.questions.back(), question);
    EXPECT_EQ(read_text(written), "kept\r\n");
    // The save of the exit question asks too; No keeps the window open.
    prompts.files = {typed};
    prompts.answers = {Answer::yes, Answer::no};
    EXPECT_FALSE(d().close(false));
    EXPECT_EQ(prompts.questions.back(), question);
    EXPECT_EQ(read_text(written), "kept\r\n");

    prompts.files = {typed};
    prompts.answers = {Answer::yes};
    d().save_design();
    EXPECT_EQ(read_text(written).rfind("<PC>\r\n[PC1]\r\n", 0), 0u);
    // A name chosen with its extension is asked about once as well (the
    // file dialog asks nothing).
    prompts.questions.clear();
    prompts.files = {written};
    d().save_design();
    EXPECT_EQ(prompts.questions, std::vector<std::string>{question});
}

// A design saved to a name that is a link writes the file it leads to, and
// is asked about by that file; a link put at that file while the question
// is open is not followed: the save is refused and the file it leads to
// stays as it was.
TEST_F(DesignerTest, SaveFollowsTheLinkOnceAndNoLinkPutMeanwhile) {
    namespace fs = std::filesystem;
    place("PC", 100, 100);
    const fs::path user = program.folder() / "user";
    ASSERT_TRUE(write_text(user / "real.dgm", "kept\r\n"));
    ASSERT_TRUE(write_text(user / "oth.dgm", "other\r\n"));
    fs::create_symlink("real.dgm", user / "ln.dgm");
    prompts.files = {(user / "ln.dgm").string()};
    prompts.answers = {Answer::yes};
    d().save_design();
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>{"real.dgm already exists.\r\nDo you want to replace it?"});
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    EXPECT_TRUE(fs::is_symlink(user / "ln.dgm"));
    EXPECT_EQ(read_text(user / "real.dgm").rfind("<PC>\r\n[PC1]\r\n", 0), 0u);

    prompts.questions.clear();
    place("PC", 300, 100);
    const std::string saved = read_text(user / "real.dgm");
    prompts.files = {(user / "ln.dgm").string()};
    prompts.answers = {Answer::yes};
    prompts.while_asked = [&] {
        fs::remove(user / "real.dgm");
        fs::create_symlink("oth.dgm", user / "real.dgm");
    };
    d().save_design();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("real.dgm is a link"), std::string::npos)
        << prompts.messages[0];
    EXPECT_EQ(read_text(user / "oth.dgm"), "other\r\n");
    EXPECT_TRUE(fs::is_symlink(user / "real.dgm"));
}

TEST_F(DesignerTest, AnEmptyDesignNeverSavedAsksNothingAtExit) {
    for (const std::string answer : {"   ", "Router-One"}) {
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        prompts.questions.clear();
        prompts.inputs = {answer};
        d().drop("PC", 100, 100);
        EXPECT_TRUE(d().network_designed()) << answer;
        EXPECT_TRUE(d().close(false)) << answer;
        EXPECT_TRUE(prompts.questions.empty()) << answer;
    }
    // A design with a device is asked about.
    prompts.answers = {Answer::cancel};
    place("PC", 100, 100);
    EXPECT_FALSE(d().close(false));
    EXPECT_EQ(prompts.questions.back(), "Do you want to save the network");
}

}  // namespace
}  // namespace trallis::test
