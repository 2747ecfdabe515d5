#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_set.h"
#include "platform/text_file.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = read_text(e.path());
    return out;
}

// A set that replaces two files and adds a third, put back after it landed
// (as when the database commit that follows fails) and killed at each rename
// of the put-back: the next start finds the old files whole, or the new
// ones when nothing had been put back yet, and none of the writer's files.
TEST(FileSet, PutBackInterruptedAtEveryRename) {
    const std::map<std::string, std::string> old_files = {{"a.jcf", "old a"}, {"a.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {
        {"a.jcf", "new a"}, {"a.tbl", "new t"}, {"a.jpg", "new p"}};
    // Lands the new files over the old ones in `dir` and puts them back with
    // `fault`; `renames` counts the renames from the put-back on.
    auto land_and_put_back = [&](const fs::path& dir, RenameFault fault, int& renames) {
        for (const auto& [name, bytes] : old_files) ASSERT_TRUE(write_text(dir / name, bytes));
        {
            FileSet set;
            for (const auto& [name, bytes] : new_files) ASSERT_TRUE(set.stage(dir / name, bytes));
            ASSERT_TRUE(set.land());
            EXPECT_EQ(read_text(dir / "a.jcf"), "new a");
            set_rename_fault(fault);
            set.put_back();
        }
        renames = renames_counted();
        set_rename_fault({});
    };
    int renames = 0;
    {
        test::TempDir dir;
        land_and_put_back(dir.path(), {}, renames);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(contents(dir.path()), old_files);
    }
    ASSERT_GT(renames, 1);
    for (int k = 1; k <= renames; ++k) {
        test::TempDir dir;
        int counted = 0;
        land_and_put_back(dir.path(), {k, true}, counted);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "killed at " << k;
        recover_interrupted_writes(dir.path());
        EXPECT_EQ(contents(dir.path()), k == 1 ? new_files : old_files) << "killed at " << k;
    }
}

TEST(FileSet, FailedLandOrPutBackLeavesTheOldFiles) {
    test::TempDir dir;
    ASSERT_TRUE(write_text(dir.path() / "a.jcf", "old"));
    {
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new"));
        ASSERT_TRUE(set.stage(dir.path() / "b.jcf", "new b"));
        ASSERT_TRUE(set.land());
        set.put_back();
    }
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"a.jcf", "old"}}));
    {
        // Left without keep(): the set goes back as it goes.
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new"));
        ASSERT_TRUE(set.land());
    }
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"a.jcf", "old"}}));
    {
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new"));
        ASSERT_TRUE(set.replace());
    }
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"a.jcf", "new"}}));
}

// A set of saved work flushes every new file before the rename that puts it
// in place, and the folder after the renames, before it reports success;
// the working files' sets and writes flush nothing.
TEST(FileSet, SavedWorkIsFlushedBeforeItsRenamesAndReportedAfter) {
    test::TempDir program, dir;
    ASSERT_TRUE(write_text(dir.path() / "a.jcf", "old"));
    std::vector<std::string> trace;
    set_write_trace(&trace);
    {
        FileSet set(SetWriting{Flush::flushed, program.path()});
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new a"));
        ASSERT_TRUE(set.stage(dir.path() / "a.tbl", "new t"));
        ASSERT_TRUE(set.replace());
    }
    set_write_trace(nullptr);
    const std::string folder_flush = "flush folder " + dir.path().string();
    ASSERT_FALSE(trace.empty());
    for (const char* name : {"a.jcf", "a.tbl"}) {
        const fs::path copy = scratch_file(dir.path() / name, ScratchRole::new_copy);
        const auto flushed = std::find(trace.begin(), trace.end(), "flush " + copy.string());
        const auto renamed = std::find(trace.begin(), trace.end(),
                                       "rename " + copy.string() + " " + (dir.path() / name).string());
        ASSERT_NE(renamed, trace.end()) << name;
        EXPECT_LT(flushed, renamed) << name << " is renamed before it is flushed";
        // The folder holds the list (and so every new copy) before any file moves.
        const auto list_flushed = std::find(trace.begin(), renamed, folder_flush);
        EXPECT_NE(list_flushed, renamed) << name;
    }
    EXPECT_EQ(trace.back(), folder_flush);
    EXPECT_EQ(read_text(dir.path() / "a.jcf"), "new a");

    trace.clear();
    set_write_trace(&trace);
    {
        FileSet set;
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "cached"));
        ASSERT_TRUE(set.replace());
    }
    ASSERT_TRUE(write_text(dir.path() / "b.jcf", "cached"));
    set_write_trace(nullptr);
    for (const std::string& step : trace) EXPECT_EQ(step.rfind("rename ", 0), 0u) << step;

    trace.clear();
    set_write_trace(&trace);
    ASSERT_TRUE(save_text(dir.path() / "c.dgm", "design"));
    set_write_trace(nullptr);
    const fs::path copy = scratch_file(dir.path() / "c.dgm", ScratchRole::new_copy);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "flush " + copy.string(),
                         "rename " + copy.string() + " " + (dir.path() / "c.dgm").string(),
                         folder_flush}));
}

// A file system that cannot flush a folder says so with EINVAL or ENOTSUP:
// the saves go ahead there. Any other answer, and any failing flush of a
// file, fails the save and leaves the old file.
TEST(FileSet, AFolderThatCannotBeFlushedDoesNotStopASave) {
    const struct {
        int file_error, folder_error;
        bool saved;
    } cases[] = {
        {0, EINVAL, true}, {0, ENOTSUP, true}, {0, EIO, false}, {EINVAL, 0, false}, {EIO, 0, false},
    };
    for (const auto& c : cases) {
        const std::string where =
            "file " + std::to_string(c.file_error) + ", folder " + std::to_string(c.folder_error);
        test::TempDir program, dir;
        ASSERT_TRUE(write_text(dir.path() / "a.dgm", "old"));
        ASSERT_TRUE(write_text(dir.path() / "s.jcf", "old"));
        set_flush_answers(c.file_error, c.folder_error);
        const bool design_saved = save_text(dir.path() / "a.dgm", "new");
        bool pair_saved = false;
        {
            FileSet set(SetWriting{Flush::flushed, program.path()});
            pair_saved = set.stage(dir.path() / "s.jcf", "new") &&
                         set.stage(dir.path() / "s.tbl", "new") && set.replace();
        }
        set_flush_answers(0, 0);
        EXPECT_EQ(design_saved, c.saved) << where;
        EXPECT_EQ(pair_saved, c.saved) << where;
        const std::string expected = c.saved ? "new" : "old";
        EXPECT_EQ(read_text(dir.path() / "s.jcf"), expected) << where;
        EXPECT_EQ(fs::exists(dir.path() / "s.tbl"), c.saved) << where;
        EXPECT_EQ(contents(program.path()).size(), 0u) << where;
        // save_text has put the new file in place before the folder flush fails.
        if (c.file_error != 0) {
            EXPECT_EQ(read_text(dir.path() / "a.dgm"), "old") << where;
        }
        for (const auto& [name, bytes] : contents(dir.path()))
            EXPECT_FALSE(parse_scratch_name(name)) << where << ": " << name;
    }
}

// A set of saved work in a folder that no start looks into, killed at each
// rename: the journal entry in the program folder leads the next start
// there, which finishes the set and leaves none of the writers' files in
// either folder. A later set of the same names clears what a killed one left.
TEST(FileSet, AJournaledSetIsFinishedWhereverItLies) {
    const std::map<std::string, std::string> old_files = {{"s.jcf", "old a"}, {"s.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {{"s.jcf", "new a"}, {"s.tbl", "new t"}};
    auto write_set = [](const fs::path& program, const fs::path& dir,
                        const std::map<std::string, std::string>& files) {
        FileSet set(SetWriting{Flush::flushed, program});
        for (const auto& [name, bytes] : files)
            if (!set.stage(dir / name, bytes)) return false;
        return set.replace();
    };
    // The renames of a set of the new files over the old ones.
    int renames = 0;
    {
        test::TempDir program, dir;
        ASSERT_TRUE(write_set(program.path(), dir.path(), old_files));
        set_rename_fault({});
        ASSERT_TRUE(write_set(program.path(), dir.path(), new_files));
        renames = renames_counted();
    }
    ASSERT_GT(renames, 1);
    for (bool later_save : {false, true}) {
        for (int k = 1; k <= renames; ++k) {
            test::TempDir program, dir;
            ASSERT_TRUE(write_set(program.path(), dir.path(), old_files));
            set_rename_fault({k, true});
            EXPECT_FALSE(write_set(program.path(), dir.path(), new_files)) << k;
            set_rename_fault({});
            if (later_save) {
                ASSERT_TRUE(write_set(program.path(), dir.path(), new_files)) << k;
                EXPECT_EQ(contents(dir.path()), new_files) << "saved again after a kill at " << k;
            } else {
                recover_interrupted_writes(program.path());
                const auto found = contents(dir.path());
                EXPECT_TRUE(found == old_files || found == new_files) << "killed at " << k;
            }
            // The killed set's journal entry went with its files.
            EXPECT_TRUE(contents(program.path()).empty()) << "killed at " << k;
        }
    }
}

// Lists and journal entries that no writer of ours left: planted by the
// same user (naming a visible file without the bytes the set wrote), a
// symbolic link for an old copy, a FIFO, a link to /dev/zero, a list too
// long, a list of another user. Recovery changes no other file, never
// hangs, and says why it left each alone.
TEST(FileSet, RecoveryLeavesAloneWhatNoSetOfOursWrote) {
    struct Folders {
        test::TempDir dir, journal;
        fs::path at(const std::string& name) const { return dir.path() / name; }
        fs::path entry() const { return journal.path() / ".e~trallis-journal-999999"; }
        void entry_naming_list() const {
            ASSERT_TRUE(write_text(entry(), at(".keep.jcf~trallis-set-999999").string() + "\r\n"));
        }
    };
    const std::string mine = "mine\r\n";
    // The digest a list records for `mine`, as the writers write it.
    std::string digest_of_mine;
    {
        test::TempDir probe;
        FileSet set;
        ASSERT_TRUE(set.stage(probe.path() / "a.jcf", mine));
        ASSERT_TRUE(set.land());
        const auto lines = read_lines(scratch_file(probe.path() / "a.jcf", ScratchRole::set_list));
        ASSERT_EQ(lines.size(), 1u);
        digest_of_mine = lines[0].substr(std::string("added ").size(), lines[0].rfind(' ') - 6);
    }
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void(const Folders&)> plant;
    } cases[] = {
        {"a list naming a visible file without what the set wrote",
         [](const Folders& f) {
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-set-999999"), "added keep.jcf\r\n"));
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-new-999999"), ""));
             f.entry_naming_list();
         }},
        {"a list with another file's bytes",
         [](const Folders& f) {
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-set-999999"),
                                    "added 0123456789abcdef-6 keep.jcf\r\n"));
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-new-999999"), ""));
         }},
        {"an old copy that is a link to a system file",
         [&](const Folders& f) {
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-set-999999"),
                                    "replaced " + digest_of_mine + " keep.jcf\r\n"));
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-new-999999"), ""));
             fs::create_symlink("/etc/hostname", f.at(".keep.jcf~trallis-old-999999"));
         }},
        {"a list that is a FIFO",
         [](const Folders& f) {
             ASSERT_EQ(::mkfifo(f.at(".keep.jcf~trallis-set-999999").c_str(), 0600), 0);
             f.entry_naming_list();
         }},
        {"a list that is a link to /dev/zero",
         [](const Folders& f) {
             fs::create_symlink("/dev/zero", f.at(".keep.jcf~trallis-set-999999"));
         }},
        {"journal entries that are a FIFO and a link to /dev/zero",
         [](const Folders& f) {
             ASSERT_EQ(::mkfifo(f.entry().c_str(), 0600), 0);
             fs::create_symlink("/dev/zero", f.journal.path() / ".z~trallis-journal-999999");
         }},
        {"a list too long",
         [](const Folders& f) {
             std::string lines;
             while (lines.size() < 200000) lines += "added 0123456789abcdef-6 keep.jcf\r\n";
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-set-999999"), lines));
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-new-999999"), ""));
         }},
        // With the bytes the file holds: only its owner tells it from ours.
        {"a list of another user",
         [&](const Folders& f) {
             const fs::path list = f.at(".keep.jcf~trallis-set-999999");
             ASSERT_TRUE(write_text(list, "added " + digest_of_mine + " keep.jcf\r\n"));
             ASSERT_TRUE(write_text(f.at(".keep.jcf~trallis-new-999999"), ""));
             if (root) {
                 ASSERT_EQ(::chown(list.c_str(), 65534, 65534), 0);
             }
             f.entry_naming_list();
         }},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "a list of another user" && !root) continue;
        Folders f;
        ASSERT_TRUE(write_text(f.at("keep.jcf"), mine));
        c.plant(f);
        std::vector<std::string> logged = recover_journaled_writes(f.journal.path());
        for (std::string& r : recover_interrupted_writes(f.dir.path())) logged.push_back(r);
        EXPECT_FALSE(fs::is_symlink(f.at("keep.jcf"))) << c.name;
        EXPECT_EQ(read_text(f.at("keep.jcf")), mine) << c.name;
        EXPECT_FALSE(logged.empty()) << c.name;
    }
}

// A save into a folder recovers it first, with the same checks, and keeps
// what it left alone for its caller's log.
TEST(FileSet, ASaveRecoversItsFolderAndTellsWhatItLeftAlone) {
    test::TempDir program, dir;
    ASSERT_TRUE(write_text(dir.path() / "keep.jcf", "mine"));
    ASSERT_TRUE(write_text(dir.path() / ".keep.jcf~trallis-set-999999", "added keep.jcf\r\n"));
    ASSERT_TRUE(write_text(dir.path() / ".keep.jcf~trallis-new-999999", ""));
    FileSet set(SetWriting{Flush::flushed, program.path()});
    ASSERT_TRUE(set.stage(dir.path() / "s.jcf", "new"));
    ASSERT_TRUE(set.replace());
    EXPECT_EQ(read_text(dir.path() / "keep.jcf"), "mine");
    ASSERT_EQ(set.recovery_log().size(), 1u);
    EXPECT_NE(set.recovery_log()[0].find(".keep.jcf~trallis-set-999999 was left alone"),
              std::string::npos)
        << set.recovery_log()[0];
}

// A save onto a symbolic link replaces the file it leads to and keeps the
// link; a set whose files a link would spread over two folders is refused
// and changes nothing.
TEST(FileSet, ASaveOntoALinkWritesTheFileItLeadsTo) {
    test::TempDir program, dir, elsewhere;
    ASSERT_TRUE(write_text(elsewhere.path() / "real.dgm", "old"));
    fs::create_symlink(elsewhere.path() / "real.dgm", dir.path() / "link.dgm");
    ASSERT_TRUE(save_journaled(dir.path() / "link.dgm", "new", program.path()));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dgm"));
    EXPECT_EQ(read_text(elsewhere.path() / "real.dgm"), "new");
    EXPECT_EQ(contents(elsewhere.path()),
              (std::map<std::string, std::string>{{"real.dgm", "new"}}));

    fs::create_symlink(elsewhere.path() / "real.dgm", dir.path() / "s.jcf");
    {
        FileSet pair(SetWriting{Flush::flushed, program.path()});
        std::error_code why;
        ASSERT_TRUE(pair.stage(dir.path() / "s.jcf", "text", &why));
        EXPECT_FALSE(pair.stage(dir.path() / "s.tbl", "tables", &why));
        EXPECT_EQ(why, std::errc::invalid_argument);
    }
    EXPECT_EQ(read_text(elsewhere.path() / "real.dgm"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "s.tbl"));
    EXPECT_EQ(contents(elsewhere.path()).size(), 1u);
    EXPECT_TRUE(contents(program.path()).empty());
}

// A leftover counts as a running writer's only while its writer holds the
// file's lock: a number that now belongs to another process does not keep
// it (process 1 always runs), this process's own unfinished set does.
TEST(FileSet, ALeftoverIsKeptOnlyWhileItsWriterHoldsIt) {
    test::TempDir dir;
    const fs::path reused = dir.path() / ".a.jcf~trallis-new-1";
    ASSERT_TRUE(write_text(reused, "half"));
    FileSet running;
    ASSERT_TRUE(running.stage(dir.path() / "b.jcf", "being written"));
    EXPECT_TRUE(recover_interrupted_writes(dir.path()).empty());
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(scratch_file(dir.path() / "b.jcf", ScratchRole::new_copy)));
}

}  // namespace
}  // namespace trallis
