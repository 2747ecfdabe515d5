// The names of a saved set, decided once for saves and loads alike: a name
// that is a link stands for the file it leads to, and the companions lie
// beside that file, named after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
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
    };
    for (const auto& c : cases) {
        const Outcome<SetFiles> files = set_files(c.given);
        ASSERT_TRUE(files) << c.given << ": " << files.failure().text();
        EXPECT_EQ(files->given, c.given);
        EXPECT_EQ(files->text, c.text) << c.given;
        EXPECT_EQ(files->tables, c.tables) << c.given;
        EXPECT_EQ(files->picture, c.picture) << c.given;
    }
    // A loop cannot be followed: the decision fails in the system's words,
    // about the link.
    const Outcome<SetFiles> loop = set_files(d / "loop1.jcf");
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.failure().error, std::errc::too_many_symbolic_link_levels);
    EXPECT_NE(loop.failure().text().find("loop1.jcf"), std::string::npos) << loop.failure().text();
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
        {"a link to a .jcf file not made yet",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("new.jcf", d / "s.jcf"); },
         SetPicture::written, nullptr},
        // A link to the name of a folder, there or not: a save writes a file.
        {"a link to a name ending in /",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("g.jcf/", d / "s.jcf"); },
         SetPicture::none, "/g.jcf/, which ends in / and so names a folder; a save writes a file"},
        {"a link to a folder's name ending in /",
         [](const fs::path& d, const fs::path&) {
             fs::create_directory(d / "g.jcf");
             fs::create_symlink("g.jcf/", d / "s.jcf");
         },
         SetPicture::written, "/g.jcf/, which ends in / and so names a folder"},
        {"a link to a name ending in /.",
         [](const fs::path& d, const fs::path&) {
             fs::create_directory(d / "g");
             fs::create_symlink("g/.", d / "s.jcf");
         },
         SetPicture::none, "/g/., which ends in /. and so names a folder"},
        {"a link to a link to a name ending in /..",
         [](const fs::path& d, const fs::path&) {
             fs::create_directory(d / "g");
             fs::create_symlink("g/..", d / "t.jcf");
             fs::create_symlink("t.jcf", d / "s.jcf");
         },
         SetPicture::none, "s.jcf is a link to"},
    };
    for (const auto& c : cases) {
        TempDir dir, other;
        c.make(dir.path(), other.path());
        const Outcome<SetFiles> files = set_files(dir.path() / "s.jcf");
        const auto refusal =
            files ? set_write_refusal(*files, c.picture) : std::optional<Failure>(files.failure());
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

// A name that ends in "/", "/." or "/.." names a folder, there or not: a
// save to it is refused as typed, naming it, before any lookup or step.
TEST(SetFiles, ASaveToTheNameOfAFolderIsRefused) {
    TempDir dir;
    const fs::path d = dir.path();
    fs::create_directory(d / "x.jcf");
    const struct {
        fs::path given;
        std::string refused;  // the reason, whole
    } cases[] = {
        {d / "x.jcf/", (d / "x.jcf/").string() + " ends in /, which names a folder"},
        {d / "new.jcf/", (d / "new.jcf/").string() + " ends in /, which names a folder"},
        {d / "x/", (d / "x/").string() + " ends in /, which names a folder"},
        {d / ".jcf/", (d / ".jcf/").string() + " ends in /, which names a folder"},
        {d / "x.jcf" / ".", (d / "x.jcf/.").string() + " ends in /., which names a folder"},
        {d / "x.jcf" / "..", (d / "x.jcf/..").string() + " ends in /.., which names a folder"},
        {"./", "./ ends in /, which names a folder"},
        {".", ". names a folder"},
        {"..", ".. names a folder"},
    };
    for (const auto& c : cases) {
        const Outcome<SetFiles> files = set_files(c.given);
        ASSERT_FALSE(files) << c.given;
        EXPECT_EQ(files.failure().kind, FailureKind::refused) << c.given;
        EXPECT_EQ(files.failure().text(), c.refused + "; a save writes a file") << c.given;
        const Outcome<fs::path> file = saved_file(c.given);
        ASSERT_FALSE(file) << c.given;
        EXPECT_EQ(file.failure().text(), files.failure().text()) << c.given;
    }
    EXPECT_TRUE(fs::is_empty(d / "x.jcf"));
}

// A save through a link goes on only to a file whose name ends in exactly
// .jcf: the companions of any other name ("lab3" beside lab3.jcf) would be
// the files of another set. Made or not, and with the picture or without.
TEST(SetFiles, ASaveThroughALinkToANameNotEndingInJcfIsRefused) {
    for (const char* to : {"lab3", "lab3.JCF", "lab3.Jcf", "lab3.bak", "lab3.txt", "lab3.v2",
                           "lab3.tbl", "lab3.jpg", ".jcf", "lab3.jcf.old"})
        for (const bool made : {false, true})
            for (const SetPicture picture : {SetPicture::none, SetPicture::written}) {
                TempDir dir;
                const fs::path d = dir.path();
                ASSERT_TRUE(write_text(d / "lab3.jcf", "t"));
                ASSERT_TRUE(write_text(d / "lab3.tbl", "d"));
                if (made) {
                    ASSERT_TRUE(write_text(d / to, "x"));
                }
                fs::create_symlink(to, d / "nx.jcf");
                const Outcome<SetFiles> files = set_files(d / "nx.jcf");
                ASSERT_TRUE(files) << to;
                const auto refusal = set_write_refusal(*files, picture);
                ASSERT_TRUE(refusal) << to << (made ? ", made" : "");
                EXPECT_EQ(refusal->kind, FailureKind::refused) << to;
                EXPECT_NE(refusal->reason.find((d / "nx.jcf").string() + " is a link to " +
                                               (d / to).string()),
                          std::string::npos)
                    << refusal->reason;
            }
    // A link to a .jcf, and a link to a dotted name ending in .jcf, save.
    for (const char* to : {"lab3.jcf", "lab3.v2.jcf", "q.JCF.jcf"}) {
        TempDir dir;
        fs::create_symlink(to, dir.path() / "nx.jcf");
        EXPECT_FALSE(set_write_refusal(*set_files(dir.path() / "nx.jcf"), SetPicture::written))
            << to;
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
