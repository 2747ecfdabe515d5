#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <system_error>

#include <unistd.h>

#include "platform/text_file.h"
#include "platform/writer_lock.h"
#include "support/other_user.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

TEST(TextFile, WritesCrLfAndReadsEitherLineEnd) {
    test::TempDir dir;
    const auto f = dir.path() / "a.jcf";
    ASSERT_TRUE(write_lines(f, {"Begin R1", "     x = 1", "End"}));
    EXPECT_EQ(read_text(f), "Begin R1\r\n     x = 1\r\nEnd\r\n");
    {
        std::ofstream out(f, std::ios::binary);
        out << "one\ntwo\r\n\r\nthree";
    }
    EXPECT_EQ(read_lines(f), (std::vector<std::string>{"one", "two", "", "three"}));
}

TEST(TextFile, BytesPassThroughUnchanged) {
    test::TempDir dir;
    const auto f = dir.path() / "b.txt";
    const std::string bytes = "caf\xe9 \xff\x01'\"";
    ASSERT_TRUE(write_lines(f, {bytes}));
    EXPECT_EQ(read_lines(f).at(0), bytes);
}

TEST(TextFile, FailedRewriteLeavesTheOldFileWhole) {
    test::TempDir dir;
    const auto sub = dir.path() / "ro";
    std::filesystem::create_directory(sub);
    const auto f = sub / "c.jcf";
    ASSERT_TRUE(write_lines(f, {"old", "content"}));
    // The scratch file cannot be created in a read-only folder: the rename
    // never happens and the old file stays as it was. The rewrite runs as a
    // user whom the folder's mode stops (root is not one), owner of both.
    for (const auto& p : {dir.path(), sub, f}) test::give_to_other_user(p);
    std::filesystem::permissions(sub, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const int written = test::run_as_other_user([&] {
        if (::access(sub.c_str(), W_OK) == 0) return 2;
        return write_lines(f, {"new"}) ? 1 : 0;
    });
    std::filesystem::permissions(sub, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(written, 0) << "2: the folder could be written, 1: the rewrite succeeded";
    EXPECT_EQ(read_lines(f), (std::vector<std::string>{"old", "content"}));
    // No scratch file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sub),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(TextFile, ScratchWrittenButNotRenamedKeepsOldFile) {
    // A crash between writing the scratch file and the rename leaves the old
    // file whole: the rewrite never touches the file itself before the rename.
    test::TempDir dir;
    const auto f = dir.path() / "d.jcf";
    ASSERT_TRUE(write_lines(f, {"whole"}));
    // The scratch name is taken: the write fails.
    set_scratch_token("00000000000000aa");
    std::filesystem::create_directory(scratch_file(f, ScratchRole::new_copy, "00000000000000aa"));
    EXPECT_FALSE(write_lines(f, {"half"}));
    set_scratch_token({});
    EXPECT_EQ(read_lines(f), std::vector<std::string>{"whole"});
}

TEST(TextFile, ScratchNamesSayWhoseAndWhatTheyAre) {
    const std::string token = "0123456789abcdef";
    const std::string longest(255, 'n');
    const struct {
        std::filesystem::path file;
        ScratchRole role;
        std::string token;
        std::filesystem::path scratch;
    } cases[] = {
        {"/p/program/jconfig_tmp.jcf", ScratchRole::new_copy, token,
         "/p/program/.jconfig_tmp.jcf~trallis-new-4711-" + token},
        {"config/lab.tbl", ScratchRole::old_copy, token,
         "config/.lab.tbl~trallis-old-4711-" + token},
        {"net.jcf", ScratchRole::set_list, token, ".net.jcf~trallis-set-4711-" + token},
        // As earlier versions named them.
        {"net.jcf", ScratchRole::new_copy, "", ".net.jcf~trallis-new-4711"},
        // The longest name a folder holds: cut so that its hidden one fits.
        {"config/" + longest, ScratchRole::new_copy, token,
         "config/." + longest.substr(0, 255 - 1 - 34) + "~trallis-new-4711-" + token},
    };
    for (const auto& c : cases) {
        const std::filesystem::path scratch = scratch_file(c.file, c.role, 4711, c.token);
        EXPECT_EQ(scratch, c.scratch);
        EXPECT_LE(scratch.filename().string().size(), 255u);
        const auto parsed = parse_scratch_name(scratch.filename().string());
        ASSERT_TRUE(parsed) << scratch;
        EXPECT_EQ(parsed->file, c.scratch.filename().string().substr(1, parsed->file.size()));
        EXPECT_EQ(c.file.filename().string().rfind(parsed->file, 0), 0u);
        EXPECT_EQ(parsed->role, c.role);
        EXPECT_EQ(parsed->writer, 4711);
        EXPECT_EQ(parsed->token, c.token);
    }
    for (const char* other : {".a.jcf~trallis-new-4711-0123", ".a.jcf~trallis-new-4711-",
                              ".a.jcf~trallis-new-x-0123456789abcdef", "a.jcf~trallis-new-1"})
        EXPECT_FALSE(parse_scratch_name(other)) << other;
}

// A write that fails says why in the system's words.
TEST(TextFile, AFailedWriteGivesTheSystemsReason) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    const struct {
        std::filesystem::path file;
        std::errc reason;
    } cases[] = {
        {dir.path() / "missing" / "a.jcf", std::errc::no_such_file_or_directory},
        {dir.path() / "folder", std::errc::is_a_directory},
    };
    for (const auto& c : cases) {
        const Outcome<void> written = write_text(c.file, "x");
        EXPECT_FALSE(written) << c.file;
        const std::error_code why = written ? std::error_code() : written.failure().error;
        EXPECT_EQ(why, c.reason) << c.file << ": " << why.message();
    }
}

// A file system may report a lost write only when the file is closed: every
// way of making a file then fails with the system's words and leaves no file
// (a name just linked in goes again), whether files are made unnamed or not.
TEST(TextFile, AFailedCloseIsAFailedWrite) {
    const struct {
        const char* writer;
        std::function<Outcome<void>(const std::filesystem::path&)> write;
    } writers[] = {
        {"write_text", [](const auto& f) { return write_text(f, "new"); }},
        {"made at once",
         [](const auto& f) {
             WriterLock lock;
             return write_exclusive(f, "new", Flush::flushed, lock);
         }},
        {"made whole",
         [](const auto& f) {
             WriterLock lock;
             return write_exclusive(f, "new", Flush::cached, lock, Placing::whole,
                                    Access::owner_only);
         }},
    };
    for (const bool unnamed : {true, false})
        for (const auto& w : writers) {
            const std::string where = std::string(w.writer) + (unnamed ? "" : ", no unnamed files");
            test::TempDir dir;
            const auto f = dir.path() / "a.jcf";
            set_unnamed_files(unnamed);
            set_close_fault(1, EDQUOT);
            const Outcome<void> written = w.write(f);
            const int closes = closes_counted();
            set_close_fault(0);
            set_unnamed_files(true);
            EXPECT_EQ(closes, 1) << where;
            ASSERT_FALSE(written) << where;
            EXPECT_EQ(written.failure().reason, std::generic_category().message(EDQUOT)) << where;
            EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << where;
        }
}

// A read that fails says what kind of failure stopped it: a caller tells a
// missing file from one it may not read, or one the system refused.
TEST(TextFile, AFailedReadSaysItsKind) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    ASSERT_TRUE(write_text(dir.path() / "long", "0123456789"));
    std::filesystem::create_symlink(dir.path() / "long", dir.path() / "link");
    const struct {
        const char* name;
        Outcome<std::string> read;
        FailureKind kind;
    } cases[] = {
        {"missing", read_text_checked(dir.path() / "none"), FailureKind::missing},
        {"too long", read_text_checked(dir.path() / "long", 4), FailureKind::refused},
        {"a folder", read_text_checked(dir.path() / "folder"), FailureKind::system},
        {"own file through a link", read_own_file(dir.path() / "link", 64), FailureKind::refused},
        {"own file missing", read_own_file(dir.path() / "none", 64), FailureKind::missing},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.read) << c.name;
        EXPECT_EQ(c.read.failure().kind, c.kind) << c.name << ": " << c.read.failure().reason;
        EXPECT_EQ(c.read.failure().reason, c.read.failure().error.message()) << c.name;
    }
    const Outcome<std::string> whole = read_own_file(dir.path() / "long", 64);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, "0123456789");
}

TEST(TextFile, MissingFileReadsEmpty) {
    test::TempDir dir;
    EXPECT_TRUE(read_lines(dir.path() / "none").empty());
    EXPECT_FALSE(copy_text_file(dir.path() / "none", dir.path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

}  // namespace
}  // namespace trallis
