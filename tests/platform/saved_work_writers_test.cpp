// Writers of saved work that meet: two copies of the program saving one
// name, a start while a copy writes, a disk taken away under a stopped
// save, and other users' links and files in a folder that everyone writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
#include "support/other_user.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

constexpr const char* kToken = "00000000000000bb";

// Every file of a folder with its bytes (a folder reads empty).
Files contents(const fs::path& folder) {
    Files out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = read_text(e.path());
    return out;
}

void write_files(const fs::path& dir, const Files& files) {
    for (const auto& [name, bytes] : files) ASSERT_TRUE(write_text(dir / name, bytes));
}

// A pair saved as the program saves one.
// Each name decided first as a save's door decides it: a link stands for
// the file it leads to.
Outcome<void> save_pair(const fs::path& journal, const fs::path& dir, const Files& files) {
    FileSet set(SetWriting{Flush::flushed, journal});
    for (const auto& [name, bytes] : files) {
        const Outcome<fs::path> file = link_target(dir / name);
        if (!file) return file.failure();
        if (Outcome<void> staged = set.stage(*file, bytes); !staged) return staged;
    }
    return set.replace();
}

// A start of any of the programs.
void start(const fs::path& journal, const fs::path& dir) {
    recover_journaled_writes(journal);
    recover_interrupted_writes(dir);
}

const Files kOld = {{"x.jcf", "old x"}, {"x.tbl", "old t"}};
const Files kNewA = {{"x.jcf", "A's x"}, {"x.tbl", "A's t"}};
const Files kNewB = {{"x.jcf", "B's x"}, {"x.tbl", "B's t"}};

enum class Then { goes_on, killed, fails };

// Copy A saves x.jcf (or lands it and puts the old pair back, as when the
// commit after it fails) and is held by the system before each of its
// renames and removals; copy B saves x.jcf meanwhile; then A goes on, is
// killed, or goes on on a disk whose renames and flushes fail. B's save
// succeeds, and after the next start the folder holds B's pair whole:
// B waited for A's last step, or finished what A left.
TEST(SavedWorkWriters, TwoCopiesSavingOneNameTakeTurns) {
    for (const bool puts_back : {false, true})
        for (const Then then : {Then::goes_on, Then::killed, Then::fails})
            for (int hold = 1; hold < 40; ++hold) {
                const std::string where =
                    std::string(puts_back ? "A puts back" : "A saves") + ", held at step " +
                    std::to_string(hold) +
                    (then == Then::goes_on  ? ", then goes on"
                     : then == Then::killed ? ", then killed"
                                            : ", then fails");
                test::TempDir journal, dir;
                write_files(dir.path(), kOld);
                const pid_t a = ::fork();
                ASSERT_GE(a, 0);
                if (a == 0) {
                    set_hold_point(hold, then == Then::fails);
                    FileSet set(SetWriting{Flush::flushed, journal.path()});
                    bool staged = true;
                    for (const auto& [name, bytes] : kNewA)
                        staged = staged && set.stage(dir.path() / name, bytes);
                    if (!staged) ::_exit(1);
                    if (!puts_back) ::_exit(set.replace() ? 0 : 1);
                    if (set.land()) set.put_back();
                    ::_exit(1);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
                if (!WIFSTOPPED(status)) {
                    // Every step has been held.
                    EXPECT_GT(hold, 5) << where;
                    break;
                }
                const pid_t b = ::fork();
                ASSERT_GE(b, 0);
                if (b == 0) ::_exit(save_pair(journal.path(), dir.path(), kNewB) ? 0 : 1);
                ::usleep(30 * 1000);
                ::kill(a, then == Then::killed ? SIGKILL : SIGCONT);
                ASSERT_EQ(::waitpid(a, &status, 0), a);
                ASSERT_EQ(::waitpid(b, &status, 0), b);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
                start(journal.path(), dir.path());
                EXPECT_EQ(contents(dir.path()), kNewB) << where;
                EXPECT_TRUE(contents(journal.path()).empty()) << where;
            }
}

// Copy A saves a pair and is held by the system at each of its steps: just
// after it makes each of its files (before it locks it), and before each of
// its renames and removals. Meanwhile copy B starts, which recovers the
// user's journal, and saves a file into the same folder, which recovers the
// folder first. A then goes on, and its save completes whole: a recovery
// never removes a file of a running writer. The same where no file can be
// made unnamed.
TEST(SavedWorkWriters, ARecoveryMeanwhileLeavesAHeldSaveWhole) {
    for (const bool unnamed : {true, false})
        for (const bool at_creation : {true, false})
            for (int hold = 1; hold < 40; ++hold) {
                const std::string where =
                    std::string(unnamed ? "" : "no unnamed files, ") +
                    (at_creation ? "held after making file " : "held at step ") +
                    std::to_string(hold);
                test::TempDir journal, dir;
                write_files(dir.path(), kOld);
                const pid_t a = ::fork();
                ASSERT_GE(a, 0);
                if (a == 0) {
                    set_unnamed_files(unnamed);
                    if (at_creation)
                        set_create_hold_point(hold);
                    else
                        set_hold_point(hold);
                    ::_exit(save_pair(journal.path(), dir.path(), kNewA) ? 0 : 1);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
                if (!WIFSTOPPED(status)) {
                    // Every step has been held.
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
                    EXPECT_GT(hold, 3) << where;
                    break;
                }
                set_unnamed_files(unnamed);
                recover_journaled_writes(journal.path());
                const bool b_saved =
                    save_journaled(dir.path() / "y.jcf", "B's y", journal.path()).ok();
                set_unnamed_files(true);
                ::kill(a, SIGCONT);
                ASSERT_EQ(::waitpid(a, &status, 0), a);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
                EXPECT_TRUE(b_saved) << where;
                Files both = kNewA;
                both["y.jcf"] = "B's y";
                EXPECT_EQ(contents(dir.path()), both) << where;
                EXPECT_TRUE(contents(journal.path()).empty()) << where;
            }
}

// A second copy that waits longer than a save takes gives up and says why;
// nothing of either copy changes.
TEST(SavedWorkWriters, ACopyThatWaitsTooLongSaysAnotherProgramIsSaving) {
    test::TempDir journal, dir;
    write_files(dir.path(), kOld);
    const pid_t a = ::fork();
    ASSERT_GE(a, 0);
    if (a == 0) {
        set_hold_point(1);
        ::_exit(save_pair(journal.path(), dir.path(), kNewA) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
    ASSERT_TRUE(WIFSTOPPED(status));
    const Outcome<void> saved = save_pair(journal.path(), dir.path(), kNewB);
    ::kill(a, SIGCONT);
    ASSERT_EQ(::waitpid(a, &status, 0), a);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.failure().reason, "another program is saving x.jcf there");
    EXPECT_EQ(contents(dir.path()), kNewA);
}

// Copy A is held just after it made its journal entry, before anything
// else; a start runs; A goes on and is killed at one of its later steps.
// The entry was held all along, so the next start finds it and puts the
// old pair back (or keeps the new one) in a folder that no start looks
// into but by the journal.
TEST(SavedWorkWriters, AJournalEntryIsHeldFromItsCreation) {
    for (int hold = 1; hold < 40; ++hold) {
        const std::string where = "killed at step " + std::to_string(hold);
        test::TempDir journal, dir;
        write_files(dir.path(), kOld);
        const pid_t a = ::fork();
        ASSERT_GE(a, 0);
        if (a == 0) {
            set_create_hold_point(1);
            set_hold_point(hold);
            ::_exit(save_pair(journal.path(), dir.path(), kNewA) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
        ASSERT_TRUE(WIFSTOPPED(status)) << where;
        recover_journaled_writes(journal.path());
        ::kill(a, SIGCONT);
        ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
        if (!WIFSTOPPED(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
            EXPECT_GT(hold, 5) << where;
            break;
        }
        ::kill(a, SIGKILL);
        ASSERT_EQ(::waitpid(a, &status, 0), a);
        recover_journaled_writes(journal.path());
        const Files found = contents(dir.path());
        EXPECT_TRUE(found == kOld || found == kNewA) << where;
        EXPECT_TRUE(contents(journal.path()).empty()) << where;
    }
}

// A put-back at the next start whose first rename fails keeps the journal
// entry, and a later start finishes it.
TEST(SavedWorkWriters, APutBackThatFailsIsTriedAgainAtALaterStart) {
    int renames = 0;
    {
        test::TempDir journal, dir;
        write_files(dir.path(), kOld);
        set_rename_fault({});
        ASSERT_TRUE(save_pair(journal.path(), dir.path(), kNewA));
        renames = renames_counted();
    }
    ASSERT_GT(renames, 3);
    bool some_put_back = false;
    for (int k = 1; k <= renames; ++k) {
        const std::string where = "killed at rename " + std::to_string(k);
        test::TempDir journal, dir;
        write_files(dir.path(), kOld);
        set_rename_fault({k, true});
        EXPECT_FALSE(save_pair(journal.path(), dir.path(), kNewA)) << where;
        set_rename_fault({1, false});
        recover_journaled_writes(journal.path());
        const bool failed = renames_counted() > 0;
        set_rename_fault({});
        if (failed) {
            some_put_back = true;
            EXPECT_FALSE(contents(journal.path()).empty()) << where;
        }
        recover_journaled_writes(journal.path());
        const Files found = contents(dir.path());
        EXPECT_TRUE(found == kOld || found == kNewA) << where;
        EXPECT_TRUE(contents(journal.path()).empty()) << where;
    }
    EXPECT_TRUE(some_put_back);
}

// A save cut off in `folder`, which `take_away` then replaces with an empty
// folder (a disk unmounted) and `bring_back` restores: a start meanwhile
// keeps the entry; once the folder is back, the next start puts the old
// pair back. `lost+found` of a fresh file system is no file of the pair.
void expect_recovery_waits_for_its_folder(const fs::path& folder,
                                          const std::function<bool()>& take_away,
                                          const std::function<bool()>& bring_back) {
    const test::TempDir journal;
    const auto pair = [&] {
        Files found = contents(folder);
        found.erase("lost+found");
        return found;
    };
    write_files(folder, kOld);
    // Killed with its text put aside and the new one not yet in place.
    const pid_t a = ::fork();
    ASSERT_GE(a, 0);
    if (a == 0) {
        set_rename_fault({3, true});
        ::_exit(save_pair(journal.path(), folder, kNewA) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(a, &status, 0), a);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    ASSERT_NE(pair(), kOld);
    ASSERT_TRUE(take_away());
    const std::vector<std::string> kept = recover_journaled_writes(journal.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find("is not the folder the set was written in"), std::string::npos)
        << kept[0];
    EXPECT_TRUE(contents(folder).empty());
    EXPECT_EQ(contents(journal.path()).size(), 1u);
    ASSERT_TRUE(bring_back());
    EXPECT_TRUE(recover_journaled_writes(journal.path()).empty());
    EXPECT_EQ(pair(), kOld);
    EXPECT_TRUE(contents(journal.path()).empty());
}

// The same folder path holding another folder for a while, as an empty mount
// point does while its disk is away: the folder moved aside and an empty one
// made in its place. Needs no privilege, so it runs wherever the tests run.
TEST(SavedWorkWriters, ARecoveryWaitsWhileAnotherFolderStandsInItsFoldersPlace) {
    const test::TempDir top;
    const fs::path folder = top.path() / "disk";
    const fs::path aside = top.path() / "disk.away";
    fs::create_directory(folder);
    expect_recovery_waits_for_its_folder(
        folder,
        [&] {
            std::error_code ec;
            fs::rename(folder, aside, ec);
            return !ec && fs::create_directory(folder, ec) && !ec;
        },
        [&] {
            std::error_code ec;
            fs::remove(folder, ec);
            if (!ec) fs::rename(aside, folder, ec);
            return !ec;
        });
}

// A real disk, loop-mounted, unmounted and mounted again: it may come back
// as another device, which the entry's file-system id recognises.
TEST(SavedWorkWriters, AFolderOfADiskNotMountedWaitsForTheDisk) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a disk needs root (the stand-in above runs)";
    const test::TempDir top;
    const fs::path image = top.path() / "disk.img";
    const fs::path mounted = top.path() / "disk";
    fs::create_directory(mounted);
    const std::string mount =
        "mount -o loop '" + image.string() + "' '" + mounted.string() + "' 2>/dev/null";
    const std::string umount = "umount '" + mounted.string() + "' 2>/dev/null";
    if (std::system(("truncate -s 8M '" + image.string() + "' && mkfs.ext4 -q '" +
                     image.string() + "' 2>/dev/null")
                        .c_str()) != 0 ||
        std::system(mount.c_str()) != 0)
        GTEST_SKIP() << "no loop device or ext4 here (the stand-in above runs)";
    struct Unmount {
        std::string command;
        bool mounted = true;
        ~Unmount() {
            if (mounted) (void)std::system(command.c_str());
        }
    } unmount{umount};
    expect_recovery_waits_for_its_folder(
        mounted,
        [&] {
            unmount.mounted = std::system(umount.c_str()) != 0;
            return !unmount.mounted;
        },
        [&] {
            unmount.mounted = std::system(mount.c_str()) == 0;
            return unmount.mounted;
        });
}

// Links in a folder that every user may write (mode 1777): another user's
// link is followed only when that user owns the folder, whatever the
// host's own rule says; the saving user's own links are followed.
TEST(SavedWorkWriters, LinksInASharedFolderAreFollowedAsTheSystemWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user to plant files";
    const struct {
        const char* name;
        bool theirs_link;    // the links are the other user's
        bool theirs_folder;  // the shared folder is the other user's
        bool sticky;
        bool followed;
    } cases[] = {
        {"another user's links", true, false, true, false},
        {"the saving user's links", false, false, true, true},
        {"the folder owner's links", true, true, true, true},
        {"another user's links in a folder without the sticky bit", true, false, false, true},
    };
    for (const auto& c : cases)
        for (const bool made_yet : {true, false}) {
            const std::string where =
                std::string(c.name) + (made_yet ? " to files there" : " to files not made yet");
            test::TempDir top, journal;
            const fs::path shared = test::shared_folder_in(top.path(), c.sticky);
            const fs::path mine = top.path() / "mine";
            fs::create_directory(mine);
            if (c.theirs_folder) test::give_to_other_user(shared);
            const Files notes = {{"notes.jcf", "root's notes"}, {"notes.tbl", "root's tables"}};
            if (made_yet) write_files(mine, notes);
            const auto plant = [&] {
                return ::symlink((mine / "notes.jcf").c_str(), (shared / "x.jcf").c_str()) == 0 &&
                               ::symlink((mine / "notes.tbl").c_str(),
                                         (shared / "x.tbl").c_str()) == 0
                           ? 0
                           : 1;
            };
            ASSERT_EQ(c.theirs_link ? test::run_as_other_user(plant) : plant(), 0) << where;
            const Outcome<void> saved = save_pair(journal.path(), shared, kNewA);
            start(journal.path(), shared);
            EXPECT_EQ(saved.ok(), c.followed) << where;
            EXPECT_TRUE(fs::is_symlink(shared / "x.jcf") && fs::is_symlink(shared / "x.tbl"))
                << where;
            if (c.followed) {
                EXPECT_EQ(contents(mine),
                          (Files{{"notes.jcf", "A's x"}, {"notes.tbl", "A's t"}}))
                    << where;
            } else {
                EXPECT_NE(saved.failure().reason.find("is a link of another user"),
                          std::string::npos)
                    << where << ": " << saved.failure().reason;
                EXPECT_EQ(contents(mine), made_yet ? notes : Files{}) << where;
            }
            EXPECT_EQ(contents(shared).size(), 2u) << where;
            EXPECT_TRUE(contents(journal.path()).empty()) << where;
        }
}

// Another user plants a FIFO, a file, a link or a folder at a new copy's
// name once the save has renamed that copy into place, and the save then
// fails: it puts the old pair back, and what the other user planted stays.
TEST(SavedWorkWriters, AFailedSaveRemovesOnlyWhatItMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user to plant files";
    enum class Kind { fifo, file, link, folder };
    for (const Kind kind : {Kind::fifo, Kind::file, Kind::link, Kind::folder})
        for (int hold = 1; hold < 40; ++hold) {
            const std::string where = "planted before step " + std::to_string(hold) + ", a " +
                                      std::to_string(static_cast<int>(kind));
            test::TempDir top, journal;
            const fs::path shared = test::shared_folder_in(top.path());
            write_files(shared, kOld);
            const pid_t a = ::fork();
            ASSERT_GE(a, 0);
            if (a == 0) {
                set_scratch_token(kToken);
                set_hold_point(hold, true);
                ::_exit(save_pair(journal.path(), shared, kNewA) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
            if (!WIFSTOPPED(status)) break;
            // The new copy of the text, once it stands as x.jcf.
            const fs::path copy = scratch_file(shared / "x.jcf", ScratchRole::new_copy, a, kToken);
            const bool free_now = read_text(shared / "x.jcf") == "A's x" && !fs::exists(copy);
            bool planted = false;
            if (free_now) {
                planted = test::run_as_other_user([&] {
                              ::umask(0);
                              switch (kind) {
                                  case Kind::fifo: return ::mkfifo(copy.c_str(), 0666) == 0 ? 0 : 1;
                                  case Kind::file: return write_text(copy, "planted") ? 0 : 1;
                                  case Kind::link:
                                      return ::symlink("/etc/hostname", copy.c_str()) == 0 ? 0 : 1;
                                  case Kind::folder: return ::mkdir(copy.c_str(), 0777) == 0 ? 0 : 1;
                              }
                              return 1;
                          }) == 0;
                ASSERT_TRUE(planted) << where;
            }
            struct stat before {};
            if (planted) {
                ASSERT_EQ(::lstat(copy.c_str(), &before), 0);
            }
            ::kill(a, SIGCONT);
            ASSERT_EQ(::waitpid(a, &status, 0), a);
            start(journal.path(), shared);
            Files found = contents(shared);
            if (planted) {
                struct stat after {};
                ASSERT_EQ(::lstat(copy.c_str(), &after), 0) << where;
                EXPECT_EQ(after.st_ino, before.st_ino) << where;
                EXPECT_EQ(after.st_uid, test::kOtherUser) << where;
                found.erase(copy.filename().string());
            }
            const Files pair = {{"x.jcf", found["x.jcf"]}, {"x.tbl", found["x.tbl"]}};
            EXPECT_TRUE(pair == kOld || pair == kNewA) << where;
        }
}

// What stands where a save would put a file, said as what it is.
TEST(SavedWorkWriters, WhatStandsInAFilesPlaceIsNamed) {
    test::TempDir journal, dir;
    ASSERT_EQ(::mkfifo((dir.path() / "x.jcf").c_str(), 0600), 0);
    const Outcome<void> saved = save_pair(journal.path(), dir.path(), kNewA);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.failure().reason, "x.jcf is a FIFO, not a file that a save replaces");
    fs::remove(dir.path() / "x.jcf");
    fs::create_directory(dir.path() / "x.tbl");
    const Outcome<void> again = save_pair(journal.path(), dir.path(), kNewA);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.failure().reason, "x.tbl is a folder, not a file that a save replaces");
    EXPECT_EQ(contents(dir.path()), (Files{{"x.tbl", ""}}));
}

}  // namespace
}  // namespace trallis
