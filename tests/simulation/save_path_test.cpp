// The path a save dialog's answer stands for: the default extension added
// to a name that does not end in it, and the question about replacing the
// files of that name.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "simulation/save_path.h"
#include "support/lookup_faults.h"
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

// A save whose companions are named after its file: every file takes its
// name from the whole name, so "lab3.v2" saves lab3.v2.jcf and lab3.v2.tbl,
// never the lab3.tbl of another save.
TEST(SavePath, ASetAddsTheExtensionToANameThatDoesNotEndInIt) {
    const struct {
        const char* typed;
        const char* path;
    } cases[] = {
        {"/p/config/mylab", "/p/config/mylab.jcf"},
        {"/p/config/mylab.jcf", "/p/config/mylab.jcf"},
        // Only ".jcf" itself: a name in other capitals saves a set of its own.
        {"/p/config/mylab.JCF", "/p/config/mylab.JCF.jcf"},
        {"/p/config/r.Jcf", "/p/config/r.Jcf.jcf"},
        {"/p/config/lab3.v2", "/p/config/lab3.v2.jcf"},
        {"/p/config/notes.txt", "/p/config/notes.txt.jcf"},
        {"/p/config/x.tbl", "/p/config/x.tbl.jcf"},
        {"/p/config/x.jcf.", "/p/config/x.jcf..jcf"},
        {"/p/config/xjcf", "/p/config/xjcf.jcf"},
        {"/p/config/.jcf", "/p/config/.jcf.jcf"},
        {"/p/my.labs/net", "/p/my.labs/net.jcf"},
        // The name of a folder stays as typed, for the save to refuse: no
        // hidden "..jcf" in it.
        {"/p/config/x/", "/p/config/x/"},
        {"/p/config/x.jcf/", "/p/config/x.jcf/"},
        {"/p/config/x/.", "/p/config/x/."},
        {"/p/config/x/..", "/p/config/x/.."},
        {".", "."},
        {"", ""},  // cancelled
    };
    for (const auto& c : cases) EXPECT_EQ(ending_in(c.typed, "jcf"), c.path) << c.typed;
    EXPECT_EQ(ending_in("/p/user/net", ""), "/p/user/net");
}

// The files that a save to a chosen path writes (the path itself first).
using WrittenFiles = std::function<std::vector<std::string>(const std::string&)>;

class ChooseSavePath : public ::testing::Test {
protected:
    std::string in_folder(const std::string& name) const { return (dir.path() / name).string(); }
    FileChoice choice() const {
        return {"Save Config As", "jconfig(*.jcf)", dir.path().string(), true, "jcf", true};
    }
    // The path a save goes on with, as a door of the program asks: the
    // dialog, then the one question about the files that are there; empty
    // when cancelled or answered No.
    std::string choose_save_path(const WrittenFiles& written = {}) {
        const std::string path = chosen_save_path(prompts, choice());
        if (path.empty()) return path;
        const Outcome<bool> replace = replace_agreed(
            prompts, choice().title, written ? written(path) : std::vector<std::string>{path});
        EXPECT_TRUE(replace) << replace.failure().text();
        return replace && *replace ? path : std::string();
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
};

TEST_F(ChooseSavePath, ANewNameIsTakenWithItsExtensionWithoutAQuestion) {
    prompts.files = {in_folder("mylab")};
    EXPECT_EQ(choose_save_path(), in_folder("mylab.jcf"));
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
        EXPECT_EQ(choose_save_path(),
                  answer == Answer::yes ? in_folder("mylab.jcf") : "");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0], question);
    }
    // A name chosen whole is asked about once too: the dialog asks nothing.
    prompts.questions.clear();
    prompts.files = {in_folder("mylab.jcf")};
    EXPECT_EQ(choose_save_path(), in_folder("mylab.jcf"));
    EXPECT_EQ(prompts.questions, std::vector<std::string>{question});
    prompts.questions.clear();
    // A cancelled dialog asks nothing more.
    EXPECT_EQ(choose_save_path(), "");
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(read_text(in_folder("mylab.jcf")), "kept\r\n");
}

TEST_F(ChooseSavePath, EveryFileOfTheSaveThatIsThereIsAskedAbout) {
    const WrittenFiles three = [](const std::string& jcf) {
        const std::string base = jcf.substr(0, jcf.size() - 4);
        return std::vector<std::string>{jcf, base + ".tbl", base + ".jpg"};
    };
    const struct {
        std::vector<const char*> there;
        const char* question;
    } cases[] = {
        {{"mylab.tbl"}, "mylab.tbl already exists.\r\nDo you want to replace it?"},
        {{"mylab.jcf", "mylab.jpg"},
         "mylab.jcf and mylab.jpg already exist.\r\nDo you want to replace them?"},
        {{"mylab.jcf", "mylab.tbl", "mylab.jpg"},
         "mylab.jcf, mylab.tbl and mylab.jpg already exist.\r\nDo you want to replace them?"},
    };
    for (const auto& c : cases) {
        test::TempDir folder;
        for (const char* name : c.there) ASSERT_TRUE(write_text(folder.path() / name, "kept\r\n"));
        for (const Answer answer : {Answer::no, Answer::yes}) {
            prompts.questions.clear();
            prompts.files = {(folder.path() / "mylab").string()};
            prompts.answers = {answer};
            EXPECT_EQ(choose_save_path(three),
                      answer == Answer::yes ? (folder.path() / "mylab.jcf").string() : "");
            EXPECT_EQ(prompts.questions, std::vector<std::string>{c.question});
        }
    }
    // A dotted name is asked about its own files alone, not those of the
    // name before its last dot.
    test::TempDir folder;
    for (const char* name : {"lab3.jcf", "lab3.tbl", "lab3.jpg"})
        ASSERT_TRUE(write_text(folder.path() / name, "kept\r\n"));
    prompts.questions.clear();
    prompts.files = {(folder.path() / "lab3.v2").string()};
    EXPECT_EQ(choose_save_path(three),
              (folder.path() / "lab3.v2.jcf").string());
    EXPECT_TRUE(prompts.questions.empty());
}

// Whether a file of the save is there is never guessed: a lookup the system
// cannot answer fails the question, naming the file in the system's words,
// and nothing is asked; "not there" is only the system's own answer.
TEST_F(ChooseSavePath, AFileThatCannotBeLookedAtFailsTheQuestion) {
    ASSERT_TRUE(write_text(in_folder("mylab.tbl"), "kept\r\n"));
    const std::vector<std::string> files = {in_folder("mylab.jcf"), in_folder("mylab.tbl")};
    for (const int error : {EIO, EACCES, ELOOP, ENAMETOOLONG}) {
        for (int nth = 1; nth <= 2; ++nth) {
            prompts.questions.clear();
            set_lookup_fault({nth, error, dir.path()});
            const Outcome<bool> replace = replace_agreed(prompts, "Save Config As", files);
            set_lookup_fault({});
            ASSERT_FALSE(replace) << nth;
            EXPECT_EQ(replace.failure().file, files[static_cast<std::size_t>(nth - 1)]);
            EXPECT_NE(replace.failure().text().find(std::strerror(error)), std::string::npos)
                << replace.failure().text();
            EXPECT_TRUE(prompts.questions.empty());
        }
    }
    for (const int error : {ENOENT, ENOTDIR}) {
        prompts.questions.clear();
        prompts.answers = {Answer::no};
        set_lookup_fault({2, error, dir.path()});
        const Outcome<bool> replace = replace_agreed(prompts, "Save Config As", files);
        set_lookup_fault({});
        // The dump answered "not there": nothing else is there to ask about.
        ASSERT_TRUE(replace);
        EXPECT_TRUE(*replace);
        EXPECT_TRUE(prompts.questions.empty());
    }
}

}  // namespace
}  // namespace trallis
