#include <gtest/gtest.h>

#include "cli/startup.h"
#include "platform/data_source.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "support/lookup_faults.h"
#include "support/other_user.h"
#include "support/read_faults.h"
#include "support/strace_check.h"
#include "support/test_program.h"
#include "support/tool_run.h"
#include "support/write_faults.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include <pwd.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trallis {
namespace {

namespace fs = std::filesystem;

struct Homes {
    test::TempDir config, data;
};

// A process that holds the lock of a folder until it is killed.
class LockHolder {
public:
    explicit LockHolder(const fs::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const Outcome<FolderLock> lock = FolderLock::take(folder);
            const char taken = lock && lock->held() ? 'y' : 'n';
            if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        char taken = 0;
        if (pid_ > 0 && ::read(ready[0], &taken, 1) == 1) holds_ = taken == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() { kill(); }
    bool holds() const { return holds_; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

// A system install as the other user (test::kOtherUser when the test runs as
// root, the test's own user otherwise) meets it: the built program folder but
// the window program, in a folder that user cannot write, beside that user's
// data and settings folders; the per-user copy lies in data/trallis. The
// test changes the install as its owner.
class ReadOnlyInstall {
public:
    ReadOnlyInstall() {
        fs::create_directories(installed);
        for (const auto& e : fs::directory_iterator(test::built_program_folder()))
            if (e.path().filename() != "trallis")
                fs::copy(e.path(), installed / e.path().filename(), fs::copy_options::recursive);
        fs::create_directories(data);
        fs::create_directories(config);
        test::give_to_other_user(root.path());
        for (const fs::path& top : {installed, data, config}) {
            test::give_to_other_user(top);
            for (const auto& e : fs::recursive_directory_iterator(top))
                test::give_to_other_user(e.path());
        }
        writable(false);
    }
    ~ReadOnlyInstall() { writable(true); }

    // While the test changes the install.
    void writable(bool can) {
        fs::permissions(installed,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        can ? fs::perm_options::add : fs::perm_options::remove);
    }
    // A start of that user: 0 when it opened the database of the per-user
    // copy, 2 when it failed (its message on the error output).
    static int started(const ReadOnlyInstall& at) {
        const StartupResult r = start_up(at.installed, at.config, at.data);
        if (r.db && r.program_folder == at.copy) return 0;
        std::fprintf(stderr, "the start failed: %s\n", r.error.c_str());
        return 2;
    }
    int start() const {
        return test::run_as_other_user([this] { return started(*this); });
    }
    // The user_version of the copy's database (below 250), as that user
    // reads it (a reader may leave files beside it), or 255 when it does not
    // open whole.
    int copy_version() const {
        return test::run_as_other_user([this] {
            try {
                const auto db = Database::open_read_only(copy / "junos_cmds.db");
                if (db->query("PRAGMA integrity_check")[0].text(0) != "ok") return 255;
                return static_cast<int>(db->query("PRAGMA user_version")[0].integer(0));
            } catch (const DatabaseError&) {
                return 255;
            }
        });
    }
    // Gives the installed database `version` (below 250), written at `when`.
    void install_database(int version, fs::file_time_type when) {
        {
            auto db = Database::open_existing(installed / "junos_cmds.db");
            db->exec_script("PRAGMA journal_mode=DELETE; PRAGMA user_version = " +
                            std::to_string(version) + ";");
        }
        fs::last_write_time(installed / "junos_cmds.db", when);
    }
    // The hidden files anywhere in the copy.
    std::vector<fs::path> hidden_in_copy() const {
        std::vector<fs::path> hidden;
        for (const auto& e : fs::recursive_directory_iterator(copy))
            if (e.path().filename().string().front() == '.') hidden.push_back(e.path());
        return hidden;
    }

    test::TempDir root;
    const fs::path installed = root.path() / "installed", data = root.path() / "data",
                   config = root.path() / "config", copy = data / "trallis";
};

// The files and folders below `folder`, by their paths within it.
std::set<fs::path> within(const fs::path& folder) {
    std::set<fs::path> paths;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        paths.insert(e.path().lexically_relative(folder));
    return paths;
}

TEST(Startup, OpensTheShippedDatabaseAndWritesTheDataSourceEntry) {
    test::TempDir program;
    fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
    Homes h;
    auto r = start_up(program.path(), h.config.path(), h.data.path());
    ASSERT_TRUE(r.db) << r.error;
    EXPECT_EQ(r.program_folder, program.path());
    IniFile ini = *IniFile::load(data_source_file(h.config.path()));
    EXPECT_EQ(ini.get("plovek", "DBQ"), (program.path() / "junos_cmds.db").string());
    EXPECT_TRUE(ini.has("plovek", "PWD"));
    EXPECT_EQ(ini.get("plovek", "PWD"), "");
    EXPECT_TRUE(ini.has("plovek/Engines/Jet", "ImplicitCommitSync"));
    EXPECT_EQ(ini.get("ODBC Data Sources", "plovek"), "MIcrosoft Access Driver (*.mdb)");
    // It holds the connection password: neither the file nor its folder is open to others.
    const fs::path entry = data_source_file(h.config.path());
    for (const fs::path& p : {entry, entry.parent_path()})
        EXPECT_EQ(fs::status(p).permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none) << p;

    // A second start from another folder only moves DBQ; nothing is duplicated.
    test::TempDir other;
    fs::copy(test::built_program_folder(), other.path(), fs::copy_options::recursive);
    const auto before = read_lines(data_source_file(h.config.path()));
    auto r2 = start_up(other.path(), h.config.path(), h.data.path());
    ASSERT_TRUE(r2.db);
    const auto after = read_lines(data_source_file(h.config.path()));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].rfind("DBQ=", 0) != 0) {
            EXPECT_EQ(before[i], after[i]);
        }
    EXPECT_EQ(IniFile::load(data_source_file(h.config.path()))->get("plovek", "DBQ"),
              (other.path() / "junos_cmds.db").string());
}

TEST(Startup, RefusesAMissingOrUnreadableDatabase) {
    Homes h;
    test::TempDir empty;
    auto r = start_up(empty.path(), h.config.path(), h.data.path());
    EXPECT_FALSE(r.db);
    EXPECT_NE(r.error.find("junos_cmds.db"), std::string::npos);
    EXPECT_FALSE(fs::exists(empty.path() / "junos_cmds.db"));  // never created

    ASSERT_TRUE(write_text(empty.path() / "junos_cmds.db", "this is not a database at all..."));
    auto r2 = start_up(empty.path(), h.config.path(), h.data.path());
    EXPECT_FALSE(r2.db);
    EXPECT_FALSE(r2.error.empty());
}

// A database without every table and column of the schema is refused, and
// the refused file is left byte for byte as it was.
TEST(Startup, RefusesADatabaseWithoutTheSchemaAndLeavesItAlone) {
    struct Case {
        const char* what;
        const char* sql;  // run on a copy of the shipped database; nullptr: a zero-byte file
    };
    const Case cases[] = {
        {"zero bytes", nullptr},
        {"no Device", "DROP TABLE Device"},
        {"no commands1", "DROP TABLE commands1"},
        {"a column less", "ALTER TABLE hostnames DROP COLUMN ypos"},
    };
    for (const Case& c : cases) {
        test::TempDir program;
        fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
        const fs::path db_file = program.path() / "junos_cmds.db";
        if (c.sql) {
            auto db = Database::open_existing(db_file);
            db->exec_script(std::string("PRAGMA journal_mode=DELETE; ") + c.sql);
        } else {
            ASSERT_TRUE(write_text(db_file, ""));
        }
        const std::string before = read_text(db_file);
        Homes h;
        auto r = start_up(program.path(), h.config.path(), h.data.path());
        EXPECT_FALSE(r.db) << c.what;
        EXPECT_NE(r.error.find("cannot be opened"), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(read_text(db_file), before) << c.what;
    }
}

TEST(Startup, RemovesLeftoverScratchFilesAndWarnsOfUnwritableSettings) {
    test::TempDir program;
    fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
    // Files that writers killed long ago (no process has these numbers) left,
    // and one named after a process that runs (process 1 always does): no
    // other copy writes in the folder this start locks, so after a reboot
    // its number belongs to an unrelated process.
    const fs::path leftovers[] = {program.path() / ".jconfig_tmp.jcf~trallis-new-999999999",
                                  program.path() / "config" / ".lab.tbl~trallis-old-999999998",
                                  program.path() / "user" / ".net.jpg~trallis-new-999999997",
                                  program.path() / "user" / ".net.jcf~trallis-new-1",
                                  // as the export of earlier versions named them
                                  program.path() / "user" / "net.tbl.exporting",
                                  program.path() / "user" / "net.jcf.exporting"};
    for (const auto& f : leftovers) ASSERT_TRUE(write_text(f, "half"));
    // The user's own files, whatever their names.
    const fs::path kept[] = {program.path() / "user" / "notes.tmp",
                             program.path() / "config" / "x.tmp123",
                             program.path() / "config" / "week.tmp2024",
                             program.path() / "user" / "notes.exporting"};
    for (const auto& f : kept) ASSERT_TRUE(write_text(f, "mine"));
    // A file, not a folder, where the settings folder should be.
    test::TempDir config;
    ASSERT_TRUE(write_text(config.path() / "trallis", "in the way"));
    test::TempDir data;

    auto r = start_up(program.path(), config.path(), data.path());
    ASSERT_TRUE(r.db) << r.error;
    for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_NE(r.warning.find("could not be written"), std::string::npos) << r.warning;
    r = {};  // the next start is a new run on the same folder

    Homes h;
    EXPECT_EQ(start_up(program.path(), h.config.path(), h.data.path()).warning, "");
}

TEST(Startup, DataSourceEntryTakesThePasswordFromTheSetting) {
    test::TempDir program;
    fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
    Homes h;
    ASSERT_TRUE(start_up(program.path(), h.config.path(), h.data.path()).db);
    const auto password = [&] {
        return IniFile::load(data_source_file(h.config.path()))->get("plovek", "ConnectPassword");
    };
    // At first the shipped setting's.
    const std::string shipped =
        IniFile::load(program.path() / "datasource.ini")->get("plovek", "ConnectPassword");
    EXPECT_FALSE(shipped.empty());
    EXPECT_EQ(password(), shipped);
    // A password the user set is kept across starts.
    IniFile ini = *IniFile::load(data_source_file(h.config.path()));
    ini.set("plovek", "ConnectPassword", "changed");
    ASSERT_TRUE(ini.save(data_source_file(h.config.path())));
    ASSERT_TRUE(start_up(program.path(), h.config.path(), h.data.path()).db);
    EXPECT_EQ(password(), "changed");
}

// A shipped entry that cannot be read (a folder in its place) gives no
// password: the user's entry is written with none of it, the start warns
// and says why, naming the shipped file, and a later start with the
// shipped entry back writes its password.
TEST(Startup, AnUnreadableShippedEntryWritesNothing) {
    test::TempDir program;
    fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
    const fs::path shipped = program.path() / "datasource.ini";
    const std::string shipped_bytes = read_text(shipped);
    fs::remove(shipped);
    fs::create_directory(shipped);
    Homes h;
    const fs::path entry = data_source_file(h.config.path());
    // None yet, and one the user wrote without a password.
    for (const bool written_before : {false, true}) {
        const std::string where = written_before ? "an entry without a password" : "no entry";
        const std::string before = "[plovek]\r\nDBQ=elsewhere\r\n";
        if (written_before) {
            fs::create_directories(entry.parent_path());
            ASSERT_TRUE(write_text(entry, before));
        }
        auto r = start_up(program.path(), h.config.path(), h.data.path());
        ASSERT_TRUE(r.db) << where << ": " << r.error;
        EXPECT_NE(r.warning.find("could not be written"), std::string::npos) << where;
        EXPECT_NE(r.warning_reason.find(std::generic_category().message(EISDIR)), std::string::npos)
            << where << ": " << r.warning_reason;
        EXPECT_NE(r.warning_reason.find("[" + shipped.string() + "]"), std::string::npos)
            << where << ": " << r.warning_reason;
        if (written_before) {
            EXPECT_EQ(read_text(entry), before) << where;
        } else {
            EXPECT_FALSE(fs::exists(entry)) << where;
        }
    }
    fs::remove(shipped);
    ASSERT_TRUE(write_text(shipped, shipped_bytes));
    auto r = start_up(program.path(), h.config.path(), h.data.path());
    ASSERT_TRUE(r.db) << r.error;
    EXPECT_EQ(r.warning, "");
    const std::string password = IniFile::load(shipped)->get("plovek", "ConnectPassword");
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(IniFile::load(entry)->get("plovek", "ConnectPassword"), password);
}

// The per-user copy holds everything the installed folder holds but the
// executable, which runs from where it is installed, and the copy's record of
// what it took; a newer install refreshes the data and brings the executable
// no more than the first did. A database taken again takes the place of the
// copy's with nothing of the old one beside it, and nothing of the installed
// one's either.
TEST(Startup, ReadOnlyProgramFolderWorksInAPerUserCopy) {
    test::TempDir program;
    fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
    // The window program, which a build without the windows does not lay
    // out: a file of its name stands in for it.
    ASSERT_TRUE(write_text(program.path() / "trallis", "#!/bin/sh\n"));
    test::TempDir data;
    std::set<fs::path> data_files = within(program.path());
    ASSERT_EQ(data_files.erase("trallis"), 1u);
    data_files.insert("copied_files.txt");
    const Outcome<ProgramFolder> chosen =
        choose_program_folder(program.path(), data.path(), EACCES);
    ASSERT_TRUE(chosen);
    const ProgramFolder pf = *chosen;
    ASSERT_TRUE(make_copy_folder(pf.folder));
    ASSERT_TRUE(refresh_program_copy(program.path(), pf.folder));
    ASSERT_TRUE(pf.per_user_copy);
    EXPECT_EQ(pf.folder, data.path() / "trallis");
    EXPECT_EQ(within(pf.folder), data_files);
    EXPECT_TRUE(fs::exists(pf.folder / "junos_cmds.db"));
    EXPECT_TRUE(fs::exists(pf.folder / "jconfig_def.jcf"));
    EXPECT_TRUE(fs::is_directory(pf.folder / "config"));

    // A newer installed file refreshes the copy; the user's own files stay,
    // and a shipped one comes into the user's folder only where the user has
    // none.
    ASSERT_TRUE(write_lines(pf.folder / "config" / "mine.jcf", {"mine"}));
    ASSERT_TRUE(write_lines(program.path() / "config" / "mine.jcf", {"shipped"}));
    ASSERT_TRUE(write_lines(program.path() / "config" / "example.jcf", {"shipped"}));
    ASSERT_TRUE(write_text(program.path() / "shipped_files.txt",
                           read_text(program.path() / "shipped_files.txt") +
                               "config/mine.jcf\r\nconfig/example.jcf\r\n"));
    ASSERT_TRUE(write_lines(program.path() / "jconfig_def.jcf", {"newer"}));
    // What a run in the installed folder left there (its lock, a journal
    // of its database) is no part of the install: the copy's lock stays the
    // one it holds, and no journal comes in beside its database. What a run
    // of the copy left beside its database goes with it.
    ASSERT_TRUE(write_text(pf.folder / "trallis.lock", "the copy's\n"));
    for (const char* left : {"trallis.lock", "junos_cmds.db-journal", "junos_cmds.db-wal"})
        ASSERT_TRUE(write_text(program.path() / left, "another run's\n"));
    for (const char* left : {"junos_cmds.db-journal", "junos_cmds.db-wal", "junos_cmds.db-shm"})
        ASSERT_TRUE(write_text(pf.folder / left, "the copy's last run's\n"));
    for (const char* newer : {"jconfig_def.jcf", "trallis", "trallis.lock", "junos_cmds.db",
                              "junos_cmds.db-journal", "junos_cmds.db-wal"})
        fs::last_write_time(program.path() / newer,
                            fs::last_write_time(pf.folder / "jconfig_def.jcf") +
                                std::chrono::hours(1));
    ASSERT_TRUE(refresh_program_copy(program.path(), pf.folder));
    // Looked for before the database is opened, which would take them away.
    for (const char* side : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(fs::exists(pf.folder / ("junos_cmds.db" + std::string(side)))) << side;
    EXPECT_EQ(read_lines(pf.folder / "config" / "mine.jcf"), std::vector<std::string>{"mine"});
    EXPECT_EQ(read_lines(pf.folder / "config" / "example.jcf"),
              std::vector<std::string>{"shipped"});
    EXPECT_EQ(read_lines(pf.folder / "jconfig_def.jcf"), std::vector<std::string>{"newer"});
    EXPECT_TRUE(read_text(pf.folder / "junos_cmds.db") ==
                read_text(program.path() / "junos_cmds.db"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(pf.folder / "trallis")));
    EXPECT_EQ(read_text(pf.folder / "trallis.lock"), "the copy's\n");
    EXPECT_TRUE(Database::open_existing(pf.folder / "junos_cmds.db"));
}

// The answer of the check of writing the installed folder chooses the
// folder: the installed one when it may be written, the per-user copy only
// when the system refuses writes there, and for any other answer a failure
// naming the folder in the system's words: a folder that could not be
// looked at is never taken for a read-only one. A start on a folder that is
// not there stops with that message and makes no copy.
TEST(Startup, TheCheckOfWritingChoosesTheFolderOrStops) {
    const fs::path installed = "/opt/trallis", home = "/home/someone/.local/share";
    enum class Chosen { in_place, copy, stop };
    const struct {
        int error;
        Chosen chosen;
    } cases[] = {
        {0, Chosen::in_place},   {EACCES, Chosen::copy}, {EPERM, Chosen::copy},
        {EROFS, Chosen::copy},   {EIO, Chosen::stop},    {ENOENT, Chosen::stop},
        {ENOTDIR, Chosen::stop}, {ELOOP, Chosen::stop},  {ENAMETOOLONG, Chosen::stop},
        {ENOMEM, Chosen::stop},
    };
    for (const auto& c : cases) {
        const std::string where = std::generic_category().message(c.error);
        const Outcome<ProgramFolder> chosen = choose_program_folder(installed, home, c.error);
        if (c.chosen == Chosen::stop) {
            ASSERT_FALSE(chosen) << where;
            EXPECT_EQ(chosen.failure().kind, FailureKind::system) << where;
            EXPECT_EQ(chosen.failure().error.value(), c.error) << where;
            EXPECT_EQ(chosen.failure().reason, where);
            EXPECT_EQ(chosen.failure().file, installed) << where;
            continue;
        }
        ASSERT_TRUE(chosen) << where;
        EXPECT_EQ(chosen->per_user_copy, c.chosen == Chosen::copy) << where;
        EXPECT_EQ(chosen->folder, c.chosen == Chosen::copy ? home / "trallis" : installed) << where;
    }

    Homes h;
    const fs::path gone = h.config.path() / "gone";
    const StartupResult started = start_up(gone, h.config.path(), h.data.path());
    EXPECT_FALSE(started.db);
    EXPECT_EQ(started.error, "The program folder " + gone.string() + " cannot be opened: " +
                                 std::generic_category().message(ENOENT) + ".");
    EXPECT_TRUE(fs::is_empty(h.data.path()));
}

// The copies of the program folder (the tools' scratch copy, the per-user
// copy's first start and its refresh) take the files the program ships and
// nothing else that lies in the installed folder: no lock, no log of its
// database, no hidden file of a save cut off there, no saved work of the
// user who saved there; and none of those stops them, not even one the user
// may not read (root's lock, mode 0600), a FIFO, a link loop or a link back
// into the folder. A folder of the install that is a link is copied as what
// it holds.
TEST(Startup, TheCopiesTakeOnlyTheShippedFiles) {
    ReadOnlyInstall at;
    at.writable(true);
    fs::rename(at.installed / "labs", at.root.path() / "shelf");
    fs::create_directory_symlink("../shelf", at.installed / "labs");
    enum class Made { file, folder, fifo, loop, link_back };
    const struct {
        const char* path;
        Made made;
    } left[] = {
        {"trallis.lock", Made::file},
        {"junos_cmds.db-journal", Made::file},
        {"junos_cmds.db-wal", Made::file},
        {"junos_cmds.db-shm", Made::file},
        {"config/.s1.jcf~trallis-lock", Made::file},
        {"config/.s1.jcf~trallis-new-4242-0123456789abcdef", Made::file},
        {"config/.s1.tbl~trallis-old-4242-0123456789abcdef", Made::file},
        {"config/.s1.jcf~trallis-set-4242-0123456789abcdef", Made::file},
        {"config/s1.jcf", Made::file},
        {"config/s1.tbl", Made::file},
        {"labs/.routing_chain.jcf~trallis-new-4242-0123456789abcdef", Made::file},
        {"help/.index.htm~trallis-new-4242-0123456789abcdef", Made::file},
        {"user/private", Made::folder},
        {"pipe", Made::fifo},
        {"loop", Made::loop},
        {"labs/back", Made::link_back},
    };
    for (const auto& l : left) {
        const fs::path path = at.installed / l.path;
        switch (l.made) {
            case Made::file:
                ASSERT_TRUE(write_text(path, "left there\n")) << l.path;
                fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
                break;
            case Made::folder:
                fs::create_directory(path);
                ASSERT_TRUE(write_text(path / "mine.jcf", "mine\n"));
                fs::permissions(path, fs::perms::owner_all);
                break;
            case Made::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            case Made::loop: fs::create_symlink(path.filename(), path); break;
            case Made::link_back: fs::create_directory_symlink("..", path); break;
        }
    }
    at.writable(false);
    std::set<fs::path> shipped = within(test::built_program_folder());
    shipped.erase("trallis");

    const fs::path scratch = at.data / "scratch";
    EXPECT_EQ(
        test::run_as_other_user([&] { return copy_program_folder(at.installed, scratch) ? 0 : 2; }),
        0);
    EXPECT_EQ(within(scratch), shipped);
    fs::remove_all(scratch);

    // The copy's own files beside the shipped ones: its record, its lock and
    // the journal of saved work.
    std::set<fs::path> copied = shipped;
    for (const char* own : {"copied_files.txt", "trallis.lock", "journal"}) copied.insert(own);
    ASSERT_EQ(at.start(), 0);
    EXPECT_EQ(within(at.copy), copied);
    at.writable(true);
    ASSERT_TRUE(write_text(at.installed / "jconfig_def.jcf", "newer\r\n"));
    at.writable(false);
    ASSERT_EQ(at.start(), 0);
    EXPECT_EQ(within(at.copy), copied);
    EXPECT_EQ(read_text(at.copy / "jconfig_def.jcf"), "newer\r\n");
}

// The tools' scratch copy that cannot write a file of its own (a full
// temporary folder) names that file of the copy, never the installed one it
// read; one that cannot read an installed file names that one. Each write
// and each read fails in turn, in the system's words.
TEST(Startup, TheScratchCopyNamesTheFileItCouldNotWriteOrRead) {
    test::TempDir root;
    const fs::path from = root.path() / "installed", to = root.path() / "copy";
    fs::copy(test::built_program_folder(), from, fs::copy_options::recursive);
    const std::string eio = std::generic_category().message(EIO);
    for (const bool writes : {true, false})
        for (int nth = 1;; ++nth) {
            const std::string where = (writes ? "write " : "read ") + std::to_string(nth);
            fs::remove_all(to);
            if (writes)
                set_write_fault(nth);
            else
                set_read_fault(nth);
            const Outcome<void> copied = copy_program_folder(from, to);
            set_write_fault(0);
            set_read_fault(0);
            if (copied) {
                EXPECT_GT(nth, 5) << where;
                break;
            }
            const fs::path named = copied.failure().file;
            const auto below = [&named](const fs::path& folder) {
                const fs::path within = named.lexically_relative(folder);
                return !within.empty() && *within.begin() != "..";
            };
            EXPECT_EQ(copied.failure().reason, eio) << where;
            EXPECT_EQ(below(to), writes) << where << ": " << named;
            EXPECT_EQ(below(from), !writes) << where << ": " << named;
        }
}

// A run of the per-user copy cut off while it switched the database to its
// log (killed before the journal's removal) leaves a journal beside the
// copy's database, which the next start rolls back. An installed database
// changed since the copy took it comes in all the same, whatever the times
// say (a rollback makes the copy's newer than an update made before it), and
// never meets the old one's journal; so it does into a copy that an earlier
// version made, which has no record of what it took. The database opens
// whole, with nothing left beside it.
TEST(Startup, ACutOffRunOfAPerUserCopyIsUndoneOrReplacedAtTheNextStart) {
    TRALLIS_REQUIRE_STRACE();
    const fs::path built = test::built_program_folder();
    enum class Installed { same, changed_after, changed_before };
    const struct {
        Installed installed;
        bool recorded;  // the copy holds the record of what it took
        int version;    // of the copy's database after the next start
    } cases[] = {
        {Installed::same, true, 0},
        {Installed::changed_after, true, 42},
        {Installed::changed_before, true, 42},
        {Installed::same, false, 0},
        {Installed::changed_before, false, 42},
    };
    for (const auto& c : cases) {
        const std::string where = "installed " + std::to_string(static_cast<int>(c.installed)) +
                                  (c.recorded ? ", recorded" : ", no record");
        ReadOnlyInstall at;
        ASSERT_EQ(at.start(), 0) << where;
        // The cut-off run, in a folder of its own.
        const fs::path cut = at.root.path() / "cut";
        fs::create_directories(cut);
        for (const auto& e : fs::directory_iterator(built))
            if (e.path().filename() != "trallis")
                fs::copy(e.path(), cut / e.path().filename(), fs::copy_options::recursive);
        ASSERT_TRUE(write_text(at.root.path() / "keys", "\n"));
        const std::string killed =
            "XDG_DATA_HOME='" + (at.root.path() / "cut_data").string() + "' " + test::kStrace +
            "-qq -o /dev/null -e trace=unlink -P '" + cut.string() +
            "/junos_cmds.db-journal' -e inject=unlink:signal=KILL:when=1 '" +
            (built.parent_path() / "trallis-console").string() + "' --program-folder '" +
            cut.string() + "' '" + (at.root.path() / "keys").string() + "' > /dev/null 2>&1";
        (void)test::run_tool(killed);
        ASSERT_TRUE(fs::exists(cut / "junos_cmds.db-journal")) << where;
        // The per-user copy as that run left it.
        for (const char* name : {"junos_cmds.db", "junos_cmds.db-journal"}) {
            fs::copy_file(cut / name, at.copy / name, fs::copy_options::overwrite_existing);
            test::give_to_other_user(at.copy / name);
        }
        if (!c.recorded) fs::remove(at.copy / "copied_files.txt");
        const fs::file_time_type copied = fs::last_write_time(at.copy / "junos_cmds.db");
        at.writable(true);
        if (c.installed == Installed::changed_after)
            at.install_database(42, copied + std::chrono::hours(1));
        if (c.installed == Installed::changed_before)
            at.install_database(42, copied - std::chrono::hours(1));
        at.writable(false);
        EXPECT_EQ(at.start(), 0) << where;
        for (const char* side : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(fs::exists(at.copy / ("junos_cmds.db" + std::string(side))))
                << where << side;
        EXPECT_EQ(at.copy_version(), c.version) << where;
    }
}

// A start of the per-user copy killed at each step of its copying (before
// each rename and removal of the writers): the first start, and a refresh
// that takes a changed database (older by its time than the copy's), a lab
// and a help page. The next start leaves no hidden file in any folder of the
// copy, and the copy holds the installed files, its database whole.
void expect_cut_off_copies_whole(bool refresh) {
    for (int hold = 1;; ++hold) {
        const std::string where = std::string(refresh ? "refresh" : "first start") +
                                  ", killed before step " + std::to_string(hold);
        ReadOnlyInstall at;
        if (refresh) {
            ASSERT_EQ(at.start(), 0) << where;
            at.writable(true);
            at.install_database(42, fs::last_write_time(at.copy / "junos_cmds.db") -
                                        std::chrono::hours(1));
            ASSERT_TRUE(write_text(at.installed / "labs" / "routing_chain.jcf", "a newer lab\r\n"));
            ASSERT_TRUE(write_text(at.installed / "help" / "index.htm", "a newer page\r\n"));
            at.writable(false);
        }
        const int cut = test::start_as_other_user([&] {
            set_hold_point(hold);
            return ReadOnlyInstall::started(at);
        });
        ASSERT_GT(cut, 0) << where;
        int status = 0;
        ASSERT_EQ(::waitpid(cut, &status, WUNTRACED), cut) << where;
        if (!WIFSTOPPED(status)) {
            // Every step has been held.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
            EXPECT_GT(hold, refresh ? 5 : 30) << where;
            break;
        }
        ::kill(cut, SIGKILL);
        ASSERT_EQ(::waitpid(cut, &status, 0), cut) << where;
        EXPECT_EQ(at.start(), 0) << where;
        EXPECT_EQ(at.hidden_in_copy(), std::vector<fs::path>{}) << where;
        for (const fs::path& file : within(test::built_program_folder())) {
            const fs::path installed = at.installed / file;
            if (file == "trallis" || file == "junos_cmds.db" || !fs::is_regular_file(installed))
                continue;
            EXPECT_TRUE(read_text(at.copy / file) == read_text(installed)) << where << ": " << file;
        }
        EXPECT_EQ(at.copy_version(), refresh ? 42 : 0) << where;
    }
}

TEST(Startup, AFirstStartOfAPerUserCopyCutOffAtEachStepIsWholeAfterTheNext) {
    expect_cut_off_copies_whole(false);
}

TEST(Startup, ARefreshOfAPerUserCopyCutOffAtEachStepIsWholeAfterTheNextStart) {
    expect_cut_off_copies_whole(true);
}

// An installed file replaced while a refresh copies it (after the refresh
// looked it up and opened it, before it read it): the refresh records the
// file as it was when it looked it up, and the next start takes the new one.
TEST(Startup, AFileReplacedWhileARefreshCopiesItIsTakenAtTheNextStart) {
    ReadOnlyInstall at;
    ASSERT_EQ(at.start(), 0);
    at.writable(true);
    ASSERT_TRUE(write_text(at.installed / "jconfig_def.jcf", "second\r\n"));
    at.writable(false);
    // The refresh reads the list, the copy's record, then the one file
    // changed.
    const int held = test::start_as_other_user([&] {
        set_read_hold_point(3);
        return ReadOnlyInstall::started(at);
    });
    ASSERT_GT(held, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(held, &status, WUNTRACED), held);
    ASSERT_TRUE(WIFSTOPPED(status));
    at.writable(true);
    ASSERT_TRUE(write_text(at.installed / "jconfig_def.jcf", "third\r\n"));
    at.writable(false);
    ::kill(held, SIGCONT);
    ASSERT_EQ(::waitpid(held, &status, 0), held);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_text(at.copy / "jconfig_def.jcf"), "second\r\n");
    EXPECT_EQ(at.start(), 0);
    EXPECT_EQ(read_text(at.copy / "jconfig_def.jcf"), "third\r\n");
}

// A refresh whose read of a file fails, each read in turn, once: the start
// fails in the system's words, naming the file, and the copy's database is
// as it was; the next start takes the changed files.
TEST(Startup, AReadThatFailsOnceStopsOneRefresh) {
    const std::string words =
        "Cannot prepare the program folder: " + std::generic_category().message(EIO) + " [";
    for (int nth = 1;; ++nth) {
        const std::string where = "read " + std::to_string(nth) + " failed";
        ReadOnlyInstall at;
        ASSERT_EQ(at.start(), 0) << where;
        at.writable(true);
        at.install_database(42, fs::last_write_time(at.copy / "junos_cmds.db"));
        ASSERT_TRUE(write_text(at.installed / "jconfig_def.jcf", "newer\r\n"));
        at.writable(false);
        const int failed = test::run_as_other_user([&] {
            set_read_fault(nth);
            const StartupResult r = start_up(at.installed, at.config, at.data);
            if (r.db) return 0;
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return r.error.rfind(words, 0) == 0 && r.error.back() == ']' ? 3 : 2;
        });
        if (failed == 0) {
            // Past the reads of the refresh.
            EXPECT_GT(nth, 3);
            break;
        }
        EXPECT_EQ(failed, 3) << where;
        EXPECT_EQ(at.copy_version(), 0) << where;
        EXPECT_EQ(at.start(), 0) << where;
        EXPECT_EQ(at.copy_version(), 42) << where;
        EXPECT_EQ(read_text(at.copy / "jconfig_def.jcf"), "newer\r\n") << where;
    }
}

// A refresh whose lookup of a file of the copy fails (an I/O error) stops
// the start in the system's words, naming the file, and never takes the
// file for one that is not there: nothing is copied over it.
TEST(Startup, ALookupOfACopysFileThatFailsStopsTheRefresh) {
    ReadOnlyInstall at;
    ASSERT_EQ(at.start(), 0);
    const fs::path file = at.copy / "jconfig_def.jcf";
    const auto inode = [&] {
        struct stat st {};
        return ::lstat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const ino_t before = inode();
    const std::string refusal =
        "Cannot prepare the program folder: " + std::generic_category().message(EIO) + " [" +
        file.string() + "]";
    const int started = test::run_as_other_user([&] {
        set_lookup_fault({1, EIO, file});
        const StartupResult r = start_up(at.installed, at.config, at.data);
        if (r.db) return 0;
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return r.error == refusal ? 3 : 2;
    });
    EXPECT_EQ(started, 3);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(at.start(), 0);
}

// A start beside a database that a write cut off left with its journal,
// whose lookup of a file the engine keeps beside the database fails (an I/O
// error): the start stops in the system's words, naming that file, never
// taking it for one that is not there, and leaves the database and its
// journal as they were. The next start rolls the journal back.
TEST(Startup, ASideFileOfTheDatabaseThatCannotBeLookedUpStopsTheStart) {
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        test::TempDir program;
        fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
        const fs::path db_file = program.path() / "junos_cmds.db";
        const fs::path journal = db_file.string() + "-journal";
        const std::string pristine = read_text(db_file);
        const auto rows = [](Database& db) {
            return db.query("SELECT count(*) FROM commands1")[0].integer(0);
        };
        const std::int64_t shipped_rows = rows(*Database::open_read_only(db_file));
        ASSERT_GT(shipped_rows, 0);
        // A writer killed in the middle of a transaction large enough that
        // its pages went to the database.
        const pid_t writer = ::fork();
        if (writer == 0) {
            try {
                const auto db = Database::open_or_create(db_file);
                db->exec_script(
                    "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN; "
                    "DELETE FROM commands1; CREATE TABLE spilled(x); "
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                    "INSERT INTO spilled SELECT randomblob(1000) FROM n;");
                // Gone without a commit, a rollback or a close.
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer) << side;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << side;
        ASSERT_TRUE(fs::exists(journal)) << side;
        const std::string db_bytes = read_text(db_file), journal_bytes = read_text(journal);
        ASSERT_NE(db_bytes, pristine) << side;

        Homes h;
        const fs::path beside = db_file.string() + side;
        set_lookup_fault({1, EIO, beside});
        StartupResult r = start_up(program.path(), h.config.path(), h.data.path());
        set_lookup_fault({});
        EXPECT_FALSE(r.db) << side;
        EXPECT_EQ(r.error, "The command database " + db_file.string() +
                               " cannot be opened: " + std::generic_category().message(EIO) + " [" +
                               beside.string() + "].");
        EXPECT_EQ(read_text(db_file), db_bytes) << side;
        EXPECT_EQ(read_text(journal), journal_bytes) << side;
        r = {};

        r = start_up(program.path(), h.config.path(), h.data.path());
        ASSERT_TRUE(r.db) << side << ": " << r.error;
        EXPECT_FALSE(fs::exists(journal)) << side;
        EXPECT_EQ(rows(*r.db), shipped_rows) << side;
        EXPECT_TRUE(r.db->query("SELECT name FROM sqlite_master WHERE name = 'spilled'").empty())
            << side;
    }
}

// A folder of the per-user copy that a refresh writes shipped files into
// and that is a link to a folder elsewhere stops the start before anything
// is written, naming the link and where it leads; the folder it leads to
// keeps what it held. The user's own config/ and user/ may be links: they
// go on working as the user made them.
TEST(Startup, ARefreshWritesNoShippedFileThroughALink) {
    const struct {
        const char* folder;
        bool refused;
    } cases[] = {{"labs", true}, {"help", true}, {"config", false}, {"user", false}};
    for (const auto& c : cases) {
        ReadOnlyInstall at;
        ASSERT_EQ(at.start(), 0) << c.folder;
        const fs::path link = at.copy / c.folder, elsewhere = at.root.path() / "elsewhere";
        fs::rename(link, elsewhere);
        fs::create_directory_symlink(elsewhere, link);
        const std::set<fs::path> held = within(elsewhere);
        std::map<fs::path, std::string> before;
        for (const fs::path& file : held)
            if (fs::is_regular_file(elsewhere / file)) before[file] = read_text(elsewhere / file);
        // Every installed file of the folder changed, and the database.
        at.writable(true);
        for (const auto& [file, bytes] : before)
            ASSERT_TRUE(write_text(at.installed / c.folder / file, "newer\r\n")) << file;
        at.install_database(42, fs::last_write_time(at.copy / "junos_cmds.db"));
        at.writable(false);
        const std::string refusal =
            "Cannot prepare the program folder: it is a link to " + elsewhere.string() +
            "; the copy's own folders are not written through links [" + link.string() + "]";
        const int started = test::run_as_other_user([&] {
            const StartupResult r = start_up(at.installed, at.config, at.data);
            if (r.db) return 0;
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return r.error == refusal ? 3 : 2;
        });
        EXPECT_EQ(started, c.refused ? 3 : 0) << c.folder;
        EXPECT_TRUE(fs::is_symlink(link)) << c.folder;
        EXPECT_EQ(within(elsewhere), held) << c.folder;
        for (const auto& [file, bytes] : before)
            EXPECT_EQ(read_text(elsewhere / file), bytes) << c.folder << ": " << file;
        // Nothing was written before the refusal; the user's folders are
        // the user's, and the rest of the copy is refreshed.
        EXPECT_EQ(at.copy_version(), c.refused ? 0 : 42) << c.folder;
    }
}

// One running copy per program folder, whichever program it is; the lock goes
// with the copy that holds it, also when that copy is killed.
TEST(Startup, ASecondCopyOnTheSameFolderIsRefused) {
    test::TempDir program, other;
    for (const auto* dir : {&program, &other})
        fs::copy(test::built_program_folder(), dir->path(), fs::copy_options::recursive);
    Homes h;
    const std::string refusal = "Another copy of the program is already working in the folder " +
                                program.path().string() + ". Close it before starting this one.";

    std::optional<StartupResult> first = start_up(program.path(), h.config.path(), h.data.path());
    ASSERT_TRUE(first->db) << first->error;
    StartupResult second = start_up(program.path(), h.config.path(), h.data.path());
    EXPECT_FALSE(second.db);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.error, refusal);
    EXPECT_TRUE(start_up(other.path(), h.config.path(), h.data.path()).db);
    first.reset();
    EXPECT_TRUE(start_up(program.path(), h.config.path(), h.data.path()).db);

    LockHolder holder(program.path());
    ASSERT_TRUE(holder.holds());
    EXPECT_EQ(start_up(program.path(), h.config.path(), h.data.path()).error, refusal);
    holder.kill();
    EXPECT_TRUE(start_up(program.path(), h.config.path(), h.data.path()).db);
}

// A second start against a running copy that works in the per-user copy
// (the installed folder cannot be written) writes nothing there before it is
// refused, though the installed database is newer: the running copy's
// database keeps its file and its bytes. Once the folder is free, the newer
// database comes in as a new file, never written over the open one.
TEST(Startup, ASecondStartWritesNothingIntoAPerUserCopyThatRuns) {
    test::TempDir root;
    const fs::path installed = root.path() / "installed", data = root.path() / "data",
                   config = root.path() / "config";
    fs::copy(test::built_program_folder(), installed, fs::copy_options::recursive);
    // The window program, or in a build without the windows a stand-in.
    ASSERT_TRUE(write_text(installed / "trallis", "#!/bin/sh\n"));
    fs::create_directories(data);
    fs::create_directories(config);
    test::give_to_other_user(root.path());
    for (const fs::path& top : {installed, data, config}) {
        test::give_to_other_user(top);
        for (const auto& e : fs::recursive_directory_iterator(top)) test::give_to_other_user(e.path());
    }
    fs::permissions(installed, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const fs::path copy_db = data / "trallis" / "junos_cmds.db";
    const auto started = [&] {
        const StartupResult r = start_up(installed, config, data);
        if (r.db && r.program_folder == data / "trallis") return 0;
        return r.error.find("Another copy of the program") != std::string::npos ? 3 : 2;
    };

    // Copy A starts (seeding the per-user copy) and runs on.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t a = ::fork();
    if (a == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(test::kOtherUser) != 0 ||
                                 ::setuid(test::kOtherUser) != 0))
            ::_exit(1);
        const StartupResult r = start_up(installed, config, data);
        const char held = r.db && r.program_folder == data / "trallis" ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    const auto stop_a = [&] {
        ::kill(a, SIGKILL);
        ::waitpid(a, nullptr, 0);
    };
    if (held != 'y') stop_a();
    ASSERT_EQ(held, 'y');
    // The executable stays where it is installed.
    EXPECT_TRUE(fs::exists(data / "trallis" / "junos_cmds.db"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "trallis" / "trallis")));

    // The installed database becomes newer, with other bytes.
    {
        auto db = Database::open_existing(installed / "junos_cmds.db");
        db->exec_script("PRAGMA journal_mode=DELETE; PRAGMA user_version = 4242;");
    }
    fs::last_write_time(installed / "junos_cmds.db",
                        fs::last_write_time(copy_db) + std::chrono::hours(1));
    struct stat before {};
    ASSERT_EQ(::stat(copy_db.c_str(), &before), 0);
    const std::string bytes_before = read_text(copy_db);
    ASSERT_FALSE(bytes_before == read_text(installed / "junos_cmds.db"));

    // Copy B is refused by the lock and has written nothing.
    EXPECT_EQ(test::run_as_other_user(started), 3);
    struct stat after {};
    ASSERT_EQ(::stat(copy_db.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(read_text(copy_db) == bytes_before);

    // A ends; the next start takes the newer database as a new file.
    stop_a();
    EXPECT_EQ(test::run_as_other_user(started), 0);
    ASSERT_EQ(::stat(copy_db.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Database::open_read_only(copy_db)->query("PRAGMA user_version")[0].integer(0), 4242);
    fs::permissions(installed, fs::perms::owner_write, fs::perm_options::add);
}

// A lock that is a link (to nothing yet, or to a file elsewhere) is never
// followed: the start is refused and makes nothing outside the folder.
TEST(Startup, ALockThatIsALinkIsRefused) {
    for (const bool dangling : {true, false}) {
        test::TempDir program, elsewhere;
        fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
        const fs::path target = elsewhere.path() / "made.lock";
        if (!dangling) {
            ASSERT_TRUE(write_text(target, "theirs"));
        }
        fs::create_symlink(target, program.path() / "trallis.lock");
        Homes h;
        const StartupResult r = start_up(program.path(), h.config.path(), h.data.path());
        EXPECT_FALSE(r.db) << dangling;
        EXPECT_NE(r.error.find(std::generic_category().message(ELOOP)), std::string::npos)
            << r.error;
        EXPECT_EQ(fs::exists(target), !dangling);
        if (!dangling) {
            EXPECT_EQ(read_text(target), "theirs");
        }
    }
}

// Without HOME the user's folders lie in the home that the password
// database names, never in a folder that all users share.
TEST(Startup, WithoutHomeTheUsersFoldersAreInThePasswordDatabasesHome) {
    struct KeptVariable {
        const char* name;
        std::optional<std::string> value;
        explicit KeptVariable(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
            ::unsetenv(n);
        }
        ~KeptVariable() {
            if (value) ::setenv(name, value->c_str(), 1);
        }
    };
    const KeptVariable home("HOME"), data("XDG_DATA_HOME"), config("XDG_CONFIG_HOME");
    const struct passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user_data_home(), fs::path(user->pw_dir) / ".local/share");
    EXPECT_EQ(user_config_home(), fs::path(user->pw_dir) / ".config");
    // Without a home at all, the start is refused.
    test::TempDir program;
    const StartupResult r = start_up(program.path(), {}, {});
    EXPECT_FALSE(r.db);
    EXPECT_NE(r.error.find("home folder is not known"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace trallis
