#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_set.h"
#include "platform/text_file.h"
#include "support/lookup_faults.h"
#include "support/other_user.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// The token that the writers' names carry where a test names them.
constexpr const char* kToken = "00000000000000aa";

// Every file of a folder with its bytes.
mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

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
        // Nothing is left alone: the files it puts back are the set's own.
        EXPECT_EQ(recover_interrupted_writes(dir.path()), std::vector<std::string>{})
            << "killed at " << k;
        EXPECT_EQ(contents(dir.path()), k == 1 ? new_files : old_files) << "killed at " << k;
    }
}

// A set killed half landed, whose recovery cannot put an old file back (a
// rename fails): the set's files stay as they are, with the reason for the
// log, and a later start puts the old set back whole.
TEST(FileSet, ARecoveryThatCannotPutAFileBackKeepsTheSet) {
    const std::map<std::string, std::string> old_files = {{"a.jcf", "old a"}, {"a.tbl", "old t"}};
    for (int killed_at : {3, 4}) {
        test::TempDir dir;
        for (const auto& [name, bytes] : old_files)
            ASSERT_TRUE(write_text(dir.path() / name, bytes));
        {
            FileSet set;
            ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new a"));
            ASSERT_TRUE(set.stage(dir.path() / "a.tbl", "new t"));
            set_rename_fault({killed_at, true});
            EXPECT_FALSE(set.land());
        }
        const auto left = contents(dir.path());
        set_rename_fault({1, false});
        const std::vector<std::string> logged = recover_interrupted_writes(dir.path());
        set_rename_fault({});
        EXPECT_EQ(contents(dir.path()), left) << "killed at " << killed_at;
        ASSERT_EQ(logged.size(), 1u) << "killed at " << killed_at;
        EXPECT_NE(logged[0].find("could not put"), std::string::npos) << logged[0];
        EXPECT_TRUE(recover_interrupted_writes(dir.path()).empty());
        EXPECT_EQ(contents(dir.path()), old_files) << "killed at " << killed_at;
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
    set_scratch_token(kToken);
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
        const fs::path copy = scratch_file(dir.path() / name, ScratchRole::new_copy, kToken);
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

    // A design file is saved work of its own: flushed before it is renamed
    // into place, and the folder after.
    trace.clear();
    set_write_trace(&trace);
    const test::TempDir journal;
    ASSERT_TRUE(save_journaled(dir.path() / "c.dgm", "design", journal.path()));
    set_write_trace(nullptr);
    set_scratch_token({});
    const fs::path copy = scratch_file(dir.path() / "c.dgm", ScratchRole::new_copy, kToken);
    const auto flushed = std::find(trace.begin(), trace.end(), "flush " + copy.string());
    const auto renamed = std::find(trace.begin(), trace.end(),
                                   "rename " + copy.string() + " " + (dir.path() / "c.dgm").string());
    ASSERT_NE(renamed, trace.end());
    EXPECT_LT(flushed, renamed);
    EXPECT_EQ(trace.back(), folder_flush);
    EXPECT_EQ(read_text(dir.path() / "c.dgm"), "design");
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
        const bool design_saved = save_journaled(dir.path() / "a.dgm", "new", program.path()).ok();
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
        // A design whose own flush fails keeps its old file.
        if (c.file_error != 0) {
            EXPECT_EQ(read_text(dir.path() / "a.dgm"), "old") << where;
        }
        for (const auto& [name, bytes] : contents(dir.path()))
            EXPECT_FALSE(parse_scratch_name(name)) << where << ": " << name;
    }
}

// Saves `files` in `dir` as one set, journaled in `journal`; false when a
// step failed.
bool save(const fs::path& journal, const fs::path& dir,
          const std::map<std::string, std::string>& files) {
    FileSet set(SetWriting{Flush::flushed, journal});
    for (const auto& [name, bytes] : files)
        if (!set.stage(dir / name, bytes)) return false;
    return set.replace().ok();
}

// The renames of a save of `new_files` over `old_files`, saved in a fresh
// folder just before.
int renames_of_a_save(const std::map<std::string, std::string>& old_files,
                      const std::map<std::string, std::string>& new_files) {
    test::TempDir journal, dir;
    EXPECT_TRUE(save(journal.path(), dir.path(), old_files));
    set_rename_fault({});
    EXPECT_TRUE(save(journal.path(), dir.path(), new_files));
    return renames_counted();
}

// A set of saved work in a folder that no start looks into, killed at each
// rename: the journal entry in the program folder leads the next start
// there, which finishes the set and leaves none of the writers' files in
// either folder. A later set of the same names clears what a killed one left.
TEST(FileSet, AJournaledSetIsFinishedWhereverItLies) {
    // A short name, and the longest one a folder holds with the extension.
    for (const std::string& base : {std::string("s"), std::string(251, 'n')}) {
        const std::map<std::string, std::string> old_files = {{base + ".jcf", "old a"},
                                                              {base + ".tbl", "old t"}};
        const std::map<std::string, std::string> new_files = {{base + ".jcf", "new a"},
                                                              {base + ".tbl", "new t"}};
        // The renames of a set of the new files over the old ones.
        const int renames = renames_of_a_save(old_files, new_files);
        ASSERT_GT(renames, 1);
        for (bool later_save : {false, true}) {
            for (int k = 1; k <= renames; ++k) {
                test::TempDir program, dir;
                ASSERT_TRUE(save(program.path(), dir.path(), old_files));
                set_rename_fault({k, true});
                EXPECT_FALSE(save(program.path(), dir.path(), new_files)) << k;
                set_rename_fault({});
                if (later_save) {
                    ASSERT_TRUE(save(program.path(), dir.path(), new_files)) << k;
                    EXPECT_EQ(contents(dir.path()), new_files)
                        << "saved again after a kill at " << k;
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
}

// The hidden files of a folder: the writers' files and the turns' files.
std::vector<std::string> hidden_files(const fs::path& folder) {
    std::vector<std::string> hidden;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().front() == '.')
            hidden.push_back(e.path().filename().string());
    return hidden;
}

// A set of saved work given a path through ".." or links, killed at each
// rename: the next start finishes it in the folder the system resolves the
// path to (".." after a link is the parent of the link's target), whole,
// and leaves there none of the writers' files and no journal entry. So it
// does for the entry of an earlier version, which named the folder by the
// path as given. Files made unnamed and under their names alike.
TEST(FileSet, ASetSavedThroughDotDotOrALinkIsFinishedByTheNextStart) {
    const std::map<std::string, std::string> old_files = {{"s.jcf", "old a"}, {"s.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {{"s.jcf", "new a"}, {"s.tbl", "new t"}};
    // Every route lands the set in ext/; far/ holds the folder deep/.
    const struct {
        const char* name;
        const char* typed;  // the text's path as the save is given it, below the top folder
        std::vector<std::pair<std::string, std::string>> links;  // made first: where, what
    } routes[] = {
        {"straight", "ext/s.jcf", {}},
        {"through x/..", "ext/x/../s.jcf", {}},
        {"through a folder link", "linked/s.jcf", {{"linked", "ext"}}},
        {"through a folder link and ..", "lnk/../s.jcf", {{"lnk", "ext/x"}}},
        {"through a link and .. that lexically leads elsewhere",
         "far/deep/lnk/../s.jcf",
         {{"far/deep/lnk", "../../ext/x"}}},
        {"through a relative link", "ext/s.jcf", {{"ext/s.jcf", "../ext/real.jcf"}}},
    };
    // Saves `files` by the route, the text's name decided first as a
    // save's door decides it; false when the save failed.
    const auto save = [](const fs::path& journal, const fs::path& text,
                         const std::map<std::string, std::string>& files) {
        FileSet set(SetWriting{Flush::flushed, journal});
        const Outcome<fs::path> file = link_target(text);
        return file && set.stage(*file, files.at("s.jcf")) &&
               set.stage(text.parent_path() / "s.tbl", files.at("s.tbl")) && set.replace();
    };
    for (const auto& route : routes)
        for (const bool unnamed : {true, false})
            for (const bool earlier_entry : {false, true}) {
                const std::string how = std::string(route.name) + (unnamed ? "" : ", named files") +
                                        (earlier_entry ? ", an earlier version's entry" : "");
                const auto prepare = [&](const fs::path& top) {
                    fs::create_directories(top / "ext" / "x");
                    fs::create_directories(top / "far" / "deep");
                    for (const auto& [at, to] : route.links) fs::create_symlink(to, top / at);
                };
                int renames = 0;
                {
                    test::TempDir top, journal;
                    prepare(top.path());
                    ASSERT_TRUE(save(journal.path(), top.path() / route.typed, old_files)) << how;
                    set_rename_fault({});
                    ASSERT_TRUE(save(journal.path(), top.path() / route.typed, new_files)) << how;
                    renames = renames_counted();
                }
                ASSERT_GT(renames, 3) << how;
                for (int k = 1; k <= renames; ++k) {
                    const std::string where = how + ", killed at rename " + std::to_string(k);
                    test::TempDir top, journal;
                    prepare(top.path());
                    const fs::path text = top.path() / route.typed;
                    set_unnamed_files(unnamed);
                    ASSERT_TRUE(save(journal.path(), text, old_files)) << where;
                    set_rename_fault({k, true});
                    EXPECT_FALSE(save(journal.path(), text, new_files)) << where;
                    set_rename_fault({});
                    set_unnamed_files(true);
                    const auto entries = contents(journal.path());
                    ASSERT_EQ(entries.size(), 1u) << where;
                    if (earlier_entry) {
                        // Named by the folder of the path given, its links
                        // followed as far as the file.
                        const fs::path entry = journal.path() / entries.begin()->first;
                        std::string bytes = entries.begin()->second;
                        const std::string resolved =
                            fs::canonical(top.path() / "ext").string() + "/";
                        const auto at = bytes.find(resolved);
                        ASSERT_NE(at, std::string::npos) << where << ": " << bytes;
                        const Outcome<fs::path> target = link_target(fs::absolute(text));
                        ASSERT_TRUE(target) << where;
                        bytes.replace(at, resolved.size(), target->parent_path().string() + "/");
                        fs::remove(entry);
                        ASSERT_TRUE(write_text(entry, bytes)) << where;
                    }
                    // The next start of another program.
                    EXPECT_EQ(recover_journaled_writes(journal.path()), std::vector<std::string>{})
                        << where;
                    const std::map<std::string, std::string> pair = {
                        {"s.jcf", read_text(text)},
                        {"s.tbl", read_text(text.parent_path() / "s.tbl")}};
                    EXPECT_TRUE(pair == old_files || pair == new_files) << where;
                    EXPECT_EQ(hidden_files(top.path() / "ext"), std::vector<std::string>{})
                        << where;
                    EXPECT_TRUE(contents(journal.path()).empty()) << where;
                }
            }
}


// A save over an old pair, one of whose steps fails (an I/O error) once at
// each step in turn: a removal that fails once the set stands leaves the
// save reported saved, and a hidden file it leaves keeps the journal entry
// (no entry goes while a hidden file of its set is there). The next start
// removes them, and when a removal of its own fails, a later start does.
// Files made unnamed and under their names alike.
TEST(FileSet, AHiddenFileThatCouldNotBeRemovedGoesAtTheNextStart) {
    const std::map<std::string, std::string> old_files = {{"s.jcf", "old a"}, {"s.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {{"s.jcf", "new a"}, {"s.tbl", "new t"}};
    for (const bool unnamed : {true, false}) {
        set_unnamed_files(unnamed);
        int steps = 0;
        {
            test::TempDir journal, dir;
            ASSERT_TRUE(save(journal.path(), dir.path(), old_files));
            set_write_fault(0);
            ASSERT_TRUE(save(journal.path(), dir.path(), new_files));
            steps = writes_counted();
        }
        ASSERT_GT(steps, 8) << unnamed;
        for (int n = 1; n <= steps; ++n) {
            for (int start_fails : {0, 1}) {
                const std::string where = std::string(unnamed ? "" : "named files, ") +
                                          "failed at step " + std::to_string(n) +
                                          (start_fails ? ", and at the start's first" : "");
                test::TempDir journal, dir;
                ASSERT_TRUE(save(journal.path(), dir.path(), old_files)) << where;
                set_write_fault(n);
                const bool saved = save(journal.path(), dir.path(), new_files);
                set_write_fault(0);
                EXPECT_TRUE(hidden_files(dir.path()).empty() || !contents(journal.path()).empty())
                    << where;
                set_write_fault(start_fails);
                recover_journaled_writes(journal.path());
                set_write_fault(0);
                EXPECT_TRUE(hidden_files(dir.path()).empty() || !contents(journal.path()).empty())
                    << where;
                recover_journaled_writes(journal.path());
                const auto found = contents(dir.path());
                EXPECT_EQ(found, saved ? new_files : old_files) << where;
                EXPECT_TRUE(contents(journal.path()).empty()) << where;
            }
        }
    }
    set_unnamed_files(true);
}

// A save over an old pair killed at each rename, then a start's recovery
// of the journal whose lookups (of the journal folder, the entry's folder,
// the set's list and files) fail, each in turn, once: the entry stays unless
// its set was finished, the log says why in the system's words, and nothing
// is lost: the pair is the old one or the new one whole, and the next start
// finishes the work.
TEST(FileSet, ALookupThatFailsInARecoveryKeepsTheEntryAndSaysWhy) {
    const std::map<std::string, std::string> old_files = {{"s.jcf", "old a"}, {"s.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {{"s.jcf", "new a"}, {"s.tbl", "new t"}};
    const std::string io_error = std::generic_category().message(EIO);
    // The renames of the save of the new pair.
    const int renames = renames_of_a_save(old_files, new_files);
    ASSERT_GT(renames, 1);
    for (int k = 1; k <= renames; ++k) {
        // The pair killed at rename `k`, and the lookups of its recovery
        // counted, the `nth` made to fail.
        const auto killed = [&](test::TempDir& journal, test::TempDir& dir, int nth) {
            EXPECT_TRUE(save(journal.path(), dir.path(), old_files));
            set_rename_fault({k, true});
            EXPECT_FALSE(save(journal.path(), dir.path(), new_files));
            set_rename_fault({});
            EXPECT_EQ(contents(journal.path()).size(), 1u);
            set_lookup_fault({nth, 0, {}});
            std::vector<std::string> log = recover_journaled_writes(journal.path());
            const int counted = lookups_counted();
            set_lookup_fault({});
            return std::make_pair(log, counted);
        };
        int lookups = 0;
        {
            test::TempDir journal, dir;
            const auto [log, counted] = killed(journal, dir, 0);
            EXPECT_EQ(log, std::vector<std::string>{}) << "killed at " << k;
            lookups = counted;
        }
        ASSERT_GT(lookups, 3) << "killed at " << k;
        for (int nth = 1; nth <= lookups; ++nth) {
            const std::string where = "killed at rename " + std::to_string(k) + ", lookup " +
                                      std::to_string(nth) + " failed";
            test::TempDir journal, dir;
            const auto [log, counted] = killed(journal, dir, nth);
            const bool entry_kept = !contents(journal.path()).empty();
            std::string said;
            for (const std::string& line : log) said += line + "\n";
            EXPECT_NE(said.find(io_error), std::string::npos) << where << ":\n" << said;
            if (!entry_kept) {
                EXPECT_TRUE(hidden_files(dir.path()).empty()) << where;
                const auto found = contents(dir.path());
                EXPECT_TRUE(found == old_files || found == new_files) << where;
            }
            // The next start, its lookups answered.
            EXPECT_EQ(recover_journaled_writes(journal.path()), std::vector<std::string>{})
                << where;
            EXPECT_TRUE(contents(journal.path()).empty()) << where;
            const auto found = contents(dir.path());
            EXPECT_TRUE(found == old_files || found == new_files) << where;
        }
    }
}

// A journal entry names the user's folders: made unnamed or under a name,
// only its owner may read it; the files of the set are made as the umask
// allows.
TEST(FileSet, OnlyItsOwnerReadsAJournalEntry) {
    for (const bool unnamed : {true, false}) {
        test::TempDir program, dir;
        set_unnamed_files(unnamed);
        FileSet set(SetWriting{Flush::flushed, program.path()});
        ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new a"));
        // The entry stands while the set is written.
        const auto entries = contents(program.path());
        ASSERT_EQ(entries.size(), 1u) << unnamed;
        struct stat st {};
        ASSERT_EQ(::stat((program.path() / entries.begin()->first).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u) << unnamed;
        EXPECT_TRUE(set.replace().ok());
        set_unnamed_files(true);
        ASSERT_EQ(::stat((dir.path() / "a.jcf").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~current_umask()) << unnamed;
    }
}

// A journal entry cut short as it was written (a kill or a power cut between
// its creation and its line end) led to no changed file: the next start
// removes it without a word. One that another start may still need stays.
TEST(FileSet, ACutJournalEntryGoesQuietly) {
    test::TempDir journal;
    const std::string list = "/nowhere/.s.jcf~trallis-set-999999-0123456789abcdef";
    for (const std::string& bytes : {std::string(), list, list + "\r"}) {
        const fs::path entry = journal.path() / ".e~trallis-journal-999999-0123456789abcdef";
        ASSERT_TRUE(write_text(entry, bytes));
        EXPECT_EQ(recover_journaled_writes(journal.path()), std::vector<std::string>{})
            << bytes.size();
        EXPECT_FALSE(fs::exists(entry)) << bytes.size();
    }
    const fs::path whole = journal.path() / ".e~trallis-journal-999999-0123456789abcdef";
    ASSERT_TRUE(write_text(whole, list + "\r\n"));
    EXPECT_EQ(recover_journaled_writes(journal.path()).size(), 1u);
    EXPECT_TRUE(fs::exists(whole));
}

// A save whose journal entry cannot be written names the journal folder,
// not the folder saved into, and changes nothing.
TEST(FileSet, AJournalThatCannotBeWrittenIsNamed) {
    test::TempDir dir;
    ASSERT_TRUE(write_text(dir.path() / "a.dgm", "old"));
    // No folder at all: its place is a file.
    const fs::path journal = dir.path() / "journal";
    ASSERT_TRUE(write_text(journal, ""));
    const Outcome<void> saved = save_journaled(dir.path() / "a.dgm", "new", journal);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.failure().file, journal);
    EXPECT_EQ(failure_words(saved.failure(), journal),
              "the journal folder " + journal.string() +
                  " cannot be written: " + saved.failure().error.message());
    EXPECT_EQ(contents(dir.path()),
              (std::map<std::string, std::string>{{"a.dgm", "old"}, {"journal", ""}}));
}

// A set whose list cannot be put in place (something stands at its name)
// fails about its first file, never the list's hidden name, which means
// nothing to the user; nothing changes. The same where no file can be made
// unnamed, where the list is written beside its name and renamed there.
TEST(FileSet, AListThatCannotBePutInPlaceNamesTheFirstFile) {
    for (const bool unnamed : {true, false}) {
        const std::string where = unnamed ? "unnamed files" : "no unnamed files";
        test::TempDir journal, dir;
        ASSERT_TRUE(write_text(dir.path() / "a.jcf", "old"));
        const fs::path list = scratch_file(dir.path() / "a.jcf", ScratchRole::set_list, kToken);
        ASSERT_TRUE(write_text(list, "in the way"));
        const std::map<std::string, std::string> before = contents(dir.path());
        set_scratch_token(kToken);
        set_unnamed_files(unnamed);
        Outcome<void> saved;
        {
            FileSet set(SetWriting{Flush::flushed, journal.path()});
            ASSERT_TRUE(set.stage(dir.path() / "a.jcf", "new a")) << where;
            ASSERT_TRUE(set.stage(dir.path() / "a.tbl", "new t")) << where;
            saved = set.replace();
        }
        set_unnamed_files(true);
        set_scratch_token({});
        ASSERT_FALSE(saved) << where;
        EXPECT_EQ(saved.failure().file, dir.path() / "a.jcf") << where;
        EXPECT_EQ(saved.failure().error, std::errc::file_exists) << where;
        EXPECT_EQ(saved.failure().text().find("~trallis-"), std::string::npos)
            << where << ": " << saved.failure().text();
        EXPECT_EQ(contents(dir.path()), before) << where;
        EXPECT_TRUE(contents(journal.path()).empty()) << where;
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
        fs::path list;
        for (const auto& e : fs::directory_iterator(probe.path())) {
            const auto name = parse_scratch_name(e.path().filename().string());
            if (name && name->role == ScratchRole::set_list) list = e.path();
        }
        const auto lines = read_lines(list);
        ASSERT_EQ(lines.size(), 1u);
        // "added DIGEST NEW-TOKEN OLD-TOKEN a.jcf"
        digest_of_mine = lines[0].substr(6, lines[0].find(' ', 6) - 6);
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

// A save onto a symbolic link, its name decided by following the link once,
// replaces the file it leads to and keeps the link; a link found at a name
// decided on is never written through (the save is refused and changes
// nothing); a set whose files a link would spread over two folders is
// refused and changes nothing.
TEST(FileSet, ASaveOntoALinkWritesTheFileItLeadsTo) {
    test::TempDir program, dir, elsewhere;
    ASSERT_TRUE(write_text(elsewhere.path() / "real.dgm", "old"));
    fs::create_symlink(elsewhere.path() / "real.dgm", dir.path() / "link.dgm");
    const Outcome<fs::path> decided = link_target(dir.path() / "link.dgm");
    ASSERT_TRUE(decided);
    ASSERT_TRUE(save_journaled(*decided, "new", program.path()));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dgm"));
    EXPECT_EQ(read_text(elsewhere.path() / "real.dgm"), "new");
    EXPECT_EQ(contents(elsewhere.path()),
              (std::map<std::string, std::string>{{"real.dgm", "new"}}));

    // A link at the name itself: refused as what stands there, not followed.
    const Outcome<void> through = save_journaled(dir.path() / "link.dgm", "newer", program.path());
    ASSERT_FALSE(through);
    EXPECT_EQ(through.failure().error, std::errc::invalid_argument);
    EXPECT_NE(through.failure().reason.find("link.dgm is a link"), std::string::npos)
        << through.failure().reason;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dgm"));
    EXPECT_EQ(contents(elsewhere.path()),
              (std::map<std::string, std::string>{{"real.dgm", "new"}}));
    EXPECT_EQ(contents(dir.path()).size(), 1u);
    EXPECT_TRUE(contents(program.path()).empty());

    fs::create_symlink(elsewhere.path() / "real.dgm", dir.path() / "s.jcf");
    {
        FileSet pair(SetWriting{Flush::flushed, program.path()});
        ASSERT_TRUE(pair.stage(*link_target(dir.path() / "s.jcf"), "text"));
        const Outcome<void> beside = pair.stage(dir.path() / "s.tbl", "tables");
        ASSERT_FALSE(beside);
        EXPECT_EQ(beside.failure().error, std::errc::invalid_argument);
    }
    EXPECT_EQ(read_text(elsewhere.path() / "real.dgm"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "s.tbl"));
    EXPECT_EQ(contents(elsewhere.path()).size(), 1u);
    EXPECT_TRUE(contents(program.path()).empty());
}

// Links in a pair's names: two paths to one name are refused (the file
// would be put aside twice and lost), a link to a file not made yet makes
// it, a link into another folder splits the pair, and a loop is refused
// with the system's words for one. Nothing changes on a refusal.
TEST(FileSet, LinksInASetsNames) {
    const struct {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& elsewhere)> make;
        std::errc refused;                         // std::errc{}: saved
        std::map<std::string, std::string> after;  // the folder's files, links read through
    } cases[] = {
        {"the text a link to the dump",
         [](const fs::path& d, const fs::path&) {
             ASSERT_TRUE(write_text(d / "l.tbl", "old t"));
             fs::create_symlink("l.tbl", d / "l.jcf");
         },
         std::errc::file_exists,
         {{"l.jcf", "old t"}, {"l.tbl", "old t"}}},
        {"both links to one file",
         [](const fs::path& d, const fs::path&) {
             ASSERT_TRUE(write_text(d / "one", "old"));
             fs::create_symlink("one", d / "l.jcf");
             fs::create_symlink(d / "one", d / "l.tbl");
         },
         std::errc::file_exists,
         {{"l.jcf", "old"}, {"l.tbl", "old"}, {"one", "old"}}},
        // Two names of one file are two files of the folder: each is replaced.
        {"the dump a second name of the text",
         [](const fs::path& d, const fs::path&) {
             ASSERT_TRUE(write_text(d / "l.jcf", "old"));
             fs::create_hard_link(d / "l.jcf", d / "l.tbl");
         },
         std::errc{},
         {{"l.jcf", "new a"}, {"l.tbl", "new t"}}},
        {"the text a link to a file not made yet",
         [](const fs::path& d, const fs::path&) { fs::create_symlink("made.jcf", d / "l.jcf"); },
         std::errc{},
         {{"l.jcf", "new a"}, {"made.jcf", "new a"}, {"l.tbl", "new t"}}},
        {"the text a link to a file not made yet in another folder",
         [](const fs::path& d, const fs::path& e) {
             fs::create_symlink(e / "made.jcf", d / "l.jcf");
         },
         std::errc::invalid_argument,
         {{"l.jcf", ""}}},
        {"the text a link in a loop",
         [](const fs::path& d, const fs::path&) {
             fs::create_symlink("m.jcf", d / "l.jcf");
             fs::create_symlink("l.jcf", d / "m.jcf");
         },
         std::errc::too_many_symbolic_link_levels,
         {{"l.jcf", ""}, {"m.jcf", ""}}},
    };
    for (const auto& c : cases) {
        test::TempDir program, dir, elsewhere;
        c.make(dir.path(), elsewhere.path());
        std::error_code why;
        bool saved = false;
        {
            // Each name decided as a save's door decides it.
            const auto stage = [&](FileSet& set, const fs::path& name, const std::string& bytes) {
                const Outcome<fs::path> file = link_target(name);
                return file ? set.stage(*file, bytes) : Outcome<void>(file.failure());
            };
            FileSet pair(SetWriting{Flush::flushed, program.path()});
            Outcome<void> staged = stage(pair, dir.path() / "l.jcf", "new a");
            if (staged) staged = stage(pair, dir.path() / "l.tbl", "new t");
            if (!staged) why = staged.failure().error;
            saved = staged && pair.replace();
        }
        recover_journaled_writes(program.path());
        EXPECT_EQ(saved, c.refused == std::errc{}) << c.name;
        if (!saved) {
            EXPECT_EQ(why, c.refused) << c.name << ": " << why.message();
        }
        EXPECT_EQ(contents(dir.path()), c.after) << c.name;
        EXPECT_TRUE(contents(elsewhere.path()).empty()) << c.name;
        EXPECT_TRUE(contents(program.path()).empty()) << c.name;
    }
}

// A leftover counts as a running writer's only while its writer holds the
// file's lock: a number that now belongs to another process does not keep
// it (process 1 always runs), this process's own unfinished set does.
TEST(FileSet, ALeftoverIsKeptOnlyWhileItsWriterHoldsIt) {
    test::TempDir dir;
    const fs::path reused = dir.path() / ".a.jcf~trallis-new-1";
    ASSERT_TRUE(write_text(reused, "half"));
    set_scratch_token(kToken);
    FileSet running;
    ASSERT_TRUE(running.stage(dir.path() / "b.jcf", "being written"));
    set_scratch_token({});
    EXPECT_TRUE(recover_interrupted_writes(dir.path()).empty());
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(scratch_file(dir.path() / "b.jcf", ScratchRole::new_copy, kToken)));
}

enum class Second { saves, starts };

// Two copies of the program at once. Copy A saves a pair over an old one
// and is held by the system before each of its renames and removals, while
// copy B (of another program folder) saves a file into the same folder, or
// starts on it; then A is killed or goes on. After the next start the
// folder holds A's old pair or its new one, whole, and B's file.
TEST(FileSet, ASecondCopyLeavesAHeldWritersSetWhole) {
    const std::map<std::string, std::string> old_files = {{"x.jcf", "old x"}, {"x.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {{"x.jcf", "new x"}, {"x.tbl", "new t"}};
    for (const Second second : {Second::saves, Second::starts})
        for (const bool killed : {true, false})
            for (int hold = 1; hold < 40; ++hold) {
                const std::string where =
                    std::string(second == Second::saves ? "B saves" : "B starts") +
                    ", A held at step " + std::to_string(hold) +
                    (killed ? ", then killed" : ", then let go");
                test::TempDir journal_a, journal_b, dir;
                for (const auto& [name, bytes] : old_files)
                    ASSERT_TRUE(write_text(dir.path() / name, bytes));
                const pid_t a = ::fork();
                ASSERT_GE(a, 0);
                if (a == 0) {
                    set_hold_point(hold);
                    FileSet set(SetWriting{Flush::flushed, journal_a.path()});
                    bool saved = true;
                    for (const auto& [name, bytes] : new_files)
                        saved = saved && set.stage(dir.path() / name, bytes);
                    ::_exit(saved && set.replace() ? 0 : 1);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
                if (!WIFSTOPPED(status)) {
                    // Every step has been held at once.
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
                    EXPECT_GT(hold, 5) << where;
                    break;
                }
                if (second == Second::saves) {
                    EXPECT_TRUE(save_journaled(dir.path() / "y.jcf", "y", journal_b.path()))
                        << where;
                } else {
                    recover_journaled_writes(journal_b.path());
                    recover_interrupted_writes(dir.path());
                }
                ::kill(a, killed ? SIGKILL : SIGCONT);
                ASSERT_EQ(::waitpid(a, &status, 0), a);
                // The next start of copy A.
                recover_journaled_writes(journal_a.path());
                recover_interrupted_writes(dir.path());
                auto found = contents(dir.path());
                if (second == Second::saves) {
                    EXPECT_EQ(found["y.jcf"], "y") << where;
                    found.erase("y.jcf");
                }
                if (killed)
                    EXPECT_TRUE(found == old_files || found == new_files) << where;
                else
                    EXPECT_EQ(found, new_files) << where;
                EXPECT_TRUE(contents(journal_a.path()).empty()) << where;
            }
}

// A save into a folder that every user may write (mode 1777), where another
// user has made something at one of the hidden names the save will use: a
// FIFO, a file anyone may write, a link to a file of theirs, a folder. The
// save never waits on it, never writes through it and leaves it as it was;
// the folder holds the old pair or the new one, whole and the saving user's,
// after the save and after the next start. The list's new copy is made only
// where no file can be made unnamed: elsewhere the save goes through.
TEST(FileSet, AnotherUsersFileAtAHiddenNameIsNeverWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting as another user needs root";
    const std::map<std::string, std::string> old_files = {{"x.jcf", "old x"}, {"x.tbl", "old t"}};
    const std::map<std::string, std::string> new_files = {{"x.jcf", "new x"}, {"x.tbl", "new t"}};
    const auto list = [](const fs::path& dir) {
        return scratch_file(dir / "x.jcf", ScratchRole::set_list, kToken);
    };
    const struct {
        const char* what;
        std::function<fs::path(const fs::path&)> name;
        bool fallback_only = false;  // made only where no file can be made unnamed
    } names[] = {
        {"the text's new copy",
         [](const fs::path& d) {
             return scratch_file(d / "x.jcf", ScratchRole::new_copy, kToken);
         }},
        {"the dump's new copy",
         [](const fs::path& d) {
             return scratch_file(d / "x.tbl", ScratchRole::new_copy, kToken);
         }},
        {"the text's old copy",
         [](const fs::path& d) {
             return scratch_file(d / "x.jcf", ScratchRole::old_copy, kToken);
         }},
        {"the dump's old copy",
         [](const fs::path& d) {
             return scratch_file(d / "x.tbl", ScratchRole::old_copy, kToken);
         }},
        {"the list", list},
        {"the list's new copy",
         [&](const fs::path& d) { return scratch_file(list(d), ScratchRole::new_copy, kToken); },
         true},
    };
    enum class Kind { fifo, file, link, folder };
    for (const bool unnamed : {true, false})
        for (const Kind kind : {Kind::fifo, Kind::file, Kind::link, Kind::folder})
            for (const auto& n : names) {
                const std::string where = std::string(unnamed ? "" : "no unnamed files, ") +
                                          n.what + " taken by a " +
                                          (kind == Kind::fifo   ? "FIFO"
                                           : kind == Kind::file ? "file"
                                           : kind == Kind::link ? "link"
                                                                : "folder");
                test::TempDir top, journal;
                const fs::path shared = test::shared_folder_in(top.path());
                for (const auto& [name, bytes] : old_files)
                    ASSERT_TRUE(write_text(shared / name, bytes));
                const fs::path planted = n.name(shared);
                const fs::path theirs = shared / "theirs";
                ASSERT_EQ(test::run_as_other_user([&] {
                              ::umask(0);
                              bool made = write_text(theirs, "theirs").ok();
                              switch (kind) {
                                  case Kind::fifo:
                                      made = made && ::mkfifo(planted.c_str(), 0666) == 0;
                                      break;
                                  case Kind::file:
                                      made = made && write_text(planted, "planted");
                                      break;
                                  case Kind::link:
                                      made =
                                          made && ::symlink(theirs.c_str(), planted.c_str()) == 0;
                                      break;
                                  case Kind::folder:
                                      made = made && ::mkdir(planted.c_str(), 0777) == 0;
                                      break;
                              }
                              return made ? 0 : 1;
                          }),
                          0)
                    << where;
                struct stat before {};
                ASSERT_EQ(::lstat(planted.c_str(), &before), 0);
                const auto check = [&](const std::string& when) {
                    auto found = contents(shared);
                    for (const char* name : {"x.jcf", "x.tbl"}) {
                        struct stat st {};
                        ASSERT_EQ(::lstat((shared / name).c_str(), &st), 0) << where << when;
                        EXPECT_TRUE(S_ISREG(st.st_mode)) << where << when;
                        EXPECT_EQ(st.st_uid, ::geteuid()) << where << when;
                        EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << where << when;
                    }
                    const std::map<std::string, std::string> pair = {{"x.jcf", found["x.jcf"]},
                                                                     {"x.tbl", found["x.tbl"]}};
                    EXPECT_TRUE(pair == old_files || pair == new_files) << where << when;
                    struct stat after {};
                    ASSERT_EQ(::lstat(planted.c_str(), &after), 0) << where << when;
                    EXPECT_EQ(after.st_ino, before.st_ino) << where << when;
                    EXPECT_EQ(after.st_uid, test::kOtherUser) << where << when;
                    EXPECT_EQ(read_text(theirs), "theirs") << where << when;
                    if (kind == Kind::file) {
                        EXPECT_EQ(read_text(planted), "planted") << where << when;
                    }
                };
                set_scratch_token(kToken);
                set_unnamed_files(unnamed);
                {
                    FileSet set(SetWriting{Flush::flushed, journal.path()});
                    bool saved = true;
                    for (const auto& [name, bytes] : new_files)
                        saved = saved && set.stage(shared / name, bytes);
                    saved = saved && set.replace();
                    EXPECT_EQ(saved, unnamed && n.fallback_only) << where;
                }
                set_unnamed_files(true);
                set_scratch_token({});
                check(", after the save");
                recover_journaled_writes(journal.path());
                recover_interrupted_writes(shared);
                check(", after the next start");
            }
}

}  // namespace
}  // namespace trallis
