// The path a save dialog's answer stands for: the default extension added
// to a name typed without one, and the question about replacing the file
// of that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "simulation/save_path.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

TEST(SavePath, AddsTheExtensionOnlyToANameWithoutOne) {
    const struct {
        const char* typed;
        const char* extension;
        const char* path;
    } cases[] = {
        {"/p/config/mylab", "jcf", "/p/config/mylab.jcf"},
        {"/p/config/mylab.jcf", "jcf", "/p/config/mylab.jcf"},
        {"/p/config/mylab.JCF", "jcf", "/p/config/mylab.JCF"},
        // A name with an extension of its own keeps it, as the dialog does.
        {"/p/config/lab.part", "jcf", "/p/config/lab.part"},
        {"/p/config/notes.txt", "jcf", "/p/config/notes.txt"},
        // A dot in a folder's name is not the file's extension.
        {"/p/my.labs/net", "dgm", "/p/my.labs/net.dgm"},
        {"net", "dgm", "net.dgm"},
        {"/p/user/net", "", "/p/user/net"},
        {"", "jcf", ""},  // cancelled
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_default_extension(c.typed, c.extension), c.path) << c.typed;
}

class ChooseSavePath : public ::testing::Test {
protected:
    std::string in_folder(const std::string& name) const { return (dir.path() / name).string(); }
    FileChoice choice() const {
        return {"Save Config As", "jconfig(*.jcf)", dir.path().string(), true, "jcf"};
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
};

TEST_F(ChooseSavePath, ANewNameIsTakenWithItsExtensionWithoutAQuestion) {
    prompts.files = {in_folder("mylab")};
    EXPECT_EQ(choose_save_path(prompts, choice()), in_folder("mylab.jcf"));
    ASSERT_EQ(prompts.file_dialogs.size(), 1u);
    EXPECT_EQ(prompts.file_dialogs[0].default_extension, "jcf");
    EXPECT_TRUE(prompts.questions.empty());
}

TEST_F(ChooseSavePath, ReplacingTheFileOfTheWholeNameIsAskedAbout) {
    ASSERT_TRUE(write_text(in_folder("mylab.jcf"), "kept\r\n"));
    const std::string question = "mylab.jcf already exists.\r\nDo you want to replace it?";
    for (const Answer answer : {Answer::no, Answer::yes}) {
        prompts.questions.clear();
        prompts.files = {in_folder("mylab")};
        prompts.answers = {answer};
        EXPECT_EQ(choose_save_path(prompts, choice()),
                  answer == Answer::yes ? in_folder("mylab.jcf") : "");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0], question);
    }
    // A name chosen whole is asked about once too: the dialog asks nothing.
    prompts.questions.clear();
    prompts.files = {in_folder("mylab.jcf")};
    EXPECT_EQ(choose_save_path(prompts, choice()), in_folder("mylab.jcf"));
    EXPECT_EQ(prompts.questions, std::vector<std::string>{question});
    prompts.questions.clear();
    // A cancelled dialog asks nothing more.
    EXPECT_EQ(choose_save_path(prompts, choice()), "");
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(read_text(in_folder("mylab.jcf")), "kept\r\n");
}

TEST_F(ChooseSavePath, AnyFileOfTheSaveThatIsThereIsAskedAbout) {
    ASSERT_TRUE(write_text(in_folder("mylab.tbl"), "kept\r\n"));
    const WrittenFiles pair = [](const std::string& jcf) {
        return std::vector<std::string>{jcf, jcf.substr(0, jcf.size() - 4) + ".tbl"};
    };
    prompts.files = {in_folder("mylab")};
    prompts.answers = {Answer::no};
    EXPECT_EQ(choose_save_path(prompts, choice(), {}, pair), "");
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>{"mylab.tbl already exists.\r\nDo you want to replace it?"});
    // With the text there too the question names the text.
    ASSERT_TRUE(write_text(in_folder("mylab.jcf"), "kept\r\n"));
    prompts.questions.clear();
    prompts.files = {in_folder("mylab")};
    prompts.answers = {Answer::yes};
    EXPECT_EQ(choose_save_path(prompts, choice(), {}, pair), in_folder("mylab.jcf"));
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>{"mylab.jcf already exists.\r\nDo you want to replace it?"});
}

}  // namespace
}  // namespace trallis
