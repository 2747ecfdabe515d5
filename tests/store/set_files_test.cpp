// The names of a saved set, decided once for saves and loads alike: a name
// that is a link stands for the file it leads to, and the companions lie
// beside that file, named after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/text_file.h"
#include "store/set_files.h"
#include "store/set_stamp.h"
#include "support/test_program.h"

namespace trallis::test {
namespace {

namespace fs = std::filesystem;

TEST(SetFiles, TheCompanionsAreNamedAfterTheFileTheNameLeadsTo) {
    TempDir dir, other;
    const fs::path d = dir.path();
    fs::create_symlink("lab3.jcf", d / "ln.jcf");
    fs::create_symlink(d / "ln.jcf", d / "twice.jcf");
    fs::create_symlink("made.jcf", d / "later.jcf");
    fs::create_symlink(other.path() / "far.jcf", d / "far.jcf");
    fs::create_symlink("loop2.jcf", d / "loop1.jcf");
    fs::create_symlink("loop1.jcf", d / "loop2.jcf");
    const struct {
        fs::path given, text, tables, picture;
    } cases[] = {
        {d / "lab3.jcf", d / "lab3.jcf", d / "lab3.tbl", d / "lab3.jpg"},
        {d / "my.lab.jcf", d / "my.lab.jcf", d / "my.lab.tbl", d / "my.lab.jpg"},
        {d / "q.JCF.jcf", d / "q.JCF.jcf", d / "q.JCF.tbl", d / "q.JCF.jpg"},
        {d / "net", d / "net", d / "net.tbl", d / "net.jpg"},
        {"/u.d/net", "/u.d/net", "/u.d/net.tbl", "/u.d/net.jpg"},
        // A relative link, a link to a link, a link to a file not made yet,
        // a link into another folder: the set of the file at the end.
        {d / "ln.jcf", d / "lab3.jcf", d / "lab3.tbl", d / "lab3.jpg"},
        {d / "twice.jcf", d / "lab3.jcf", d / "lab3.tbl", d / "lab3.jpg"},
        {d / "later.jcf", d / "made.jcf", d / "made.tbl", d / "made.jpg"},
        {d / "far.jcf", other.path() / "far.jcf", other.path() / "far.tbl",
         other.path() / "far.jpg"},
        // A loop cannot be followed: the name stands, and its write says why.
        {d / "loop1.jcf", d / "loop1.jcf", d / "loop1.tbl", d / "loop1.jpg"},
    };
    for (const auto& c : cases) {
        const SetFiles files = set_files(c.given);
        EXPECT_EQ(files.given, c.given);
        EXPECT_EQ(files.text, c.text) << c.given;
        EXPECT_EQ(files.tables, c.tables) << c.given;
        EXPECT_EQ(files.picture, c.picture) << c.given;
    }
}

// A save is refused before anything is written when the name is a link into
// another folder, or when a companion is a link of its own (to a file of
// another name: a file of another set).
TEST(SetFiles, ASaveRefusesALinkIntoAnotherFolderAndACompanionThatIsALink) {
    const struct {
        const char* what;
        std::function<void(const fs::path& dir, const fs::path& other)> make;
        SetPicture picture;
        const char* refused;  // a part of the reason; nullptr: may be saved
    } cases[] = {
        {"plain names", [](const fs::path&, const fs::path&) {}, SetPicture::written, nullptr},
        {"a link in the folder",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("lab3.jcf", d / "s.jcf"); },
         SetPicture::written, nullptr},
        {"a link into another folder",
         [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "s.jcf", d / "s.jcf"); },
         SetPicture::none, "s.jcf is a link into another folder than"},
        {"the dump a link",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("laba.tbl", d / "s.tbl"); },
         SetPicture::none, "s.tbl is a link, which leads to"},
        {"the dump a link to nothing yet",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("none.tbl", d / "s.tbl"); },
         SetPicture::none, "s.tbl is a link"},
        {"the dump of the file the name leads to a link",
         [](const fs::path& d, const fs::path&) {
             fs::create_symlink("lab3.jcf", d / "s.jcf");
             fs::create_symlink("laba.tbl", d / "lab3.tbl");
         },
         SetPicture::none, "lab3.tbl is a link"},
        {"the picture a link, for an export",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("laba.jpg", d / "s.jpg"); },
         SetPicture::written, "s.jpg is a link"},
        {"the picture a link, for a save that writes none",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("laba.jpg", d / "s.jpg"); },
         SetPicture::none, nullptr},
    };
    for (const auto& c : cases) {
        TempDir dir, other;
        c.make(dir.path(), other.path());
        const auto refusal = set_write_refusal(set_files(dir.path() / "s.jcf"), c.picture);
        if (!c.refused) {
            EXPECT_FALSE(refusal) << c.what << ": " << refusal->reason;
            continue;
        }
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->kind, FailureKind::refused) << c.what;
        EXPECT_NE(refusal->reason.find(c.refused), std::string::npos)
            << c.what << ": " << refusal->reason;
    }
}

// A load through a link reads the set of the file it leads to; a set that an
// earlier version saved through the link, its dump named after the link,
// still loads whole.
TEST(SetFiles, ALoadThroughALinkReadsTheSetOfItsText) {
    // A file's bytes: its stamp line first unless it is unstamped.
    const auto bytes_of = [](const std::string& stamp) {
        return (stamp.empty() ? std::string() : set_stamp_line(stamp) + "\r\n") + "rest\r\n";
    };
    const struct {
        const char* what;
        // Each file's stamp: "" for a file without one, nullptr for no file.
        const char *text, *beside, *by_link;
        bool read_by_link;
    } cases[] = {
        {"the set beside the text", "A", "A", "B", false},
        {"only the dump beside the text", "A", "A", nullptr, false},
        {"the dump of an earlier version, named after the link", "A", "B", "A", true},
        {"no dump beside the text", "A", nullptr, "A", true},
        {"neither of the text's save", "A", "B", "C", false},
        {"unstamped files", "", "", "", false},
        {"an unstamped text, a stamped dump beside it", "", "A", "", true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path d = dir.path();
        const auto put = [&](const char* stamp, const char* name) {
            if (stamp) {
                ASSERT_TRUE(write_text(d / name, bytes_of(stamp))) << c.what;
            }
        };
        put(c.text, "lab3.jcf");
        put(c.beside, "lab3.tbl");
        put(c.by_link, "ln.tbl");
        fs::create_symlink("lab3.jcf", d / "ln.jcf");
        const Outcome<SetFiles> files = set_files_to_read(d / "ln.jcf");
        ASSERT_TRUE(files) << c.what << ": " << files.failure().text();
        EXPECT_EQ(files->text, d / "lab3.jcf") << c.what;
        EXPECT_EQ(files->tables, d / (c.read_by_link ? "ln.tbl" : "lab3.tbl")) << c.what;
        EXPECT_EQ(files->picture, d / (c.read_by_link ? "ln.jpg" : "lab3.jpg")) << c.what;
    }
    // A file that must be read to tell, and cannot be, fails the choice with
    // the system's words and its name: it is never taken for another save's.
    for (const char* unreadable : {"lab3.jcf", "lab3.tbl", "ln.tbl"}) {
        TempDir dir;
        const fs::path d = dir.path();
        for (const char* name : {"lab3.jcf", "lab3.tbl", "ln.tbl"}) {
            if (std::string(name) == unreadable)
                fs::create_directory(d / name);
            else
                ASSERT_TRUE(write_text(d / name, bytes_of(name == std::string("lab3.tbl") ? "B" : "A")));
        }
        fs::create_symlink("lab3.jcf", d / "ln.jcf");
        const Outcome<SetFiles> files = set_files_to_read(d / "ln.jcf");
        ASSERT_FALSE(files) << unreadable;
        EXPECT_NE(files.failure().text().find((d / unreadable).string()), std::string::npos)
            << files.failure().text();
        EXPECT_NE(files.failure().kind, FailureKind::missing) << unreadable;
    }
    // A name that is no link reads its own set, whatever lies beside it.
    TempDir dir;
    ASSERT_TRUE(write_text(dir.path() / "a.jcf", bytes_of("A")));
    EXPECT_EQ(set_files_to_read(dir.path() / "a.jcf")->tables, dir.path() / "a.tbl");
}

}  // namespace
}  // namespace trallis::test
