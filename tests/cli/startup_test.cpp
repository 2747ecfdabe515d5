#include <gtest/gtest.h>

#include "cli/startup.h"
#include "platform/data_source.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "support/other_user.h"
#include "support/strace_check.h"
#include "support/test_program.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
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
// executable, which runs from where it is installed; a newer install
// refreshes the data and brings the executable no more than the first did.
TEST(Startup, ReadOnlyProgramFolderWorksInAPerUserCopy) {
    test::TempDir program;
    fs::copy(test::built_program_folder(), program.path(), fs::copy_options::recursive);
    // The window program, which a build without the windows does not lay
    // out: a file of its name stands in for it.
    ASSERT_TRUE(write_text(program.path() / "trallis", "#!/bin/sh\n"));
    test::TempDir data;
    const auto within = [](const fs::path& folder) {
        std::set<fs::path> paths;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            paths.insert(e.path().lexically_relative(folder));
        return paths;
    };
    std::set<fs::path> data_files = within(program.path());
    ASSERT_EQ(data_files.erase("trallis"), 1u);
    auto pf = choose_program_folder(program.path(), data.path(), /*writable=*/false);
    ASSERT_TRUE(make_copy_folder(pf.folder));
    ASSERT_TRUE(refresh_program_copy(program.path(), pf.folder));
    ASSERT_TRUE(pf.per_user_copy);
    EXPECT_EQ(pf.folder, data.path() / "trallis");
    EXPECT_EQ(within(pf.folder), data_files);
    EXPECT_TRUE(fs::exists(pf.folder / "junos_cmds.db"));
    EXPECT_TRUE(fs::exists(pf.folder / "jconfig_def.jcf"));
    EXPECT_TRUE(fs::is_directory(pf.folder / "config"));

    // A newer installed file refreshes the copy; the user's own files stay.
    ASSERT_TRUE(write_lines(pf.folder / "config" / "mine.jcf", {"mine"}));
    ASSERT_TRUE(write_lines(program.path() / "config" / "mine.jcf", {"shipped"}));
    ASSERT_TRUE(write_lines(program.path() / "jconfig_def.jcf", {"newer"}));
    // What a run in the installed folder left there (its lock, a journal
    // of its database) is no part of the install: the copy's lock stays the
    // one it holds, and no journal comes in beside its database.
    ASSERT_TRUE(write_text(pf.folder / "trallis.lock", "the copy's\n"));
    for (const char* left : {"trallis.lock", "junos_cmds.db-journal", "junos_cmds.db-wal"})
        ASSERT_TRUE(write_text(program.path() / left, "another run's\n"));
    for (const char* newer : {"jconfig_def.jcf", "trallis", "trallis.lock",
                              "junos_cmds.db-journal", "junos_cmds.db-wal"})
        fs::last_write_time(program.path() / newer,
                            fs::last_write_time(pf.folder / "jconfig_def.jcf") +
                                std::chrono::hours(1));
    ASSERT_TRUE(refresh_program_copy(program.path(), pf.folder));
    EXPECT_EQ(read_lines(pf.folder / "config" / "mine.jcf"), std::vector<std::string>{"mine"});
    EXPECT_EQ(read_lines(pf.folder / "jconfig_def.jcf"), std::vector<std::string>{"newer"});
    EXPECT_TRUE(Database::open_existing(pf.folder / "junos_cmds.db"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(pf.folder / "trallis")));
    EXPECT_EQ(read_text(pf.folder / "trallis.lock"), "the copy's\n");
    for (const char* left : {"junos_cmds.db-journal", "junos_cmds.db-wal"})
        EXPECT_FALSE(fs::exists(pf.folder / left)) << left;
}

// A first start of a per-user copy cut off while it switched the database
// to its log (killed before the journal's removal) leaves a journal that
// the next start rolls back: also when a newer installed database comes in
// over the copy's, which must then never meet the old one's journal. The
// database opens whole, with nothing left beside it.
TEST(Startup, AFirstStartCutOffInAPerUserCopyIsUndoneAtTheNext) {
    TRALLIS_REQUIRE_STRACE();
    const fs::path built = test::built_program_folder();
    const auto copy_program = [&](const fs::path& to) {
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(built))
            if (e.path().filename() != "trallis")
                fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
    };
    for (const bool newer_installed : {false, true}) {
        const std::string where = newer_installed ? "newer installed" : "same installed";
        test::TempDir root;
        const fs::path installed = root.path() / "installed", data = root.path() / "data",
                       config = root.path() / "config", cut = root.path() / "cut",
                       copy = data / "trallis";
        copy_program(installed);
        copy_program(cut);
        fs::create_directories(config);
        // The cut-off start, in a folder of its own.
        ASSERT_TRUE(write_text(root.path() / "keys", "\n"));
        const std::string killed = "XDG_DATA_HOME='" + data.string() + "' " + test::kStrace +
                                   "-qq -o /dev/null -e trace=unlink -P '" + cut.string() +
                                   "/junos_cmds.db-journal' -e inject=unlink:signal=KILL:when=1 '" +
                                   (built.parent_path() / "trallis-console").string() +
                                   "' --program-folder '" + cut.string() + "' '" +
                                   (root.path() / "keys").string() + "' > /dev/null 2>&1";
        (void)std::system(killed.c_str());
        ASSERT_TRUE(fs::exists(cut / "junos_cmds.db-journal")) << where;
        // The per-user copy as that start left it.
        copy_program(copy);
        for (const char* name : {"junos_cmds.db", "junos_cmds.db-journal"})
            fs::copy_file(cut / name, copy / name, fs::copy_options::overwrite_existing);
        if (newer_installed) {
            {
                auto db = Database::open_existing(installed / "junos_cmds.db");
                db->exec_script("PRAGMA journal_mode=DELETE; PRAGMA user_version = 4242;");
            }
            fs::last_write_time(installed / "junos_cmds.db",
                                fs::last_write_time(copy / "junos_cmds.db") +
                                    std::chrono::hours(1));
        }
        for (const fs::path& top : {root.path(), installed, data, config}) {
            test::give_to_other_user(top);
            for (const auto& e : fs::recursive_directory_iterator(top))
                test::give_to_other_user(e.path());
        }
        fs::permissions(installed,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const int started = test::run_as_other_user([&] {
            const StartupResult r = start_up(installed, config, data);
            return r.db && r.program_folder == copy ? 0 : 2;
        });
        fs::permissions(installed, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(started, 0) << where;
        for (const char* side : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(fs::exists(copy / ("junos_cmds.db" + std::string(side)))) << where << side;
        const auto db = Database::open_read_only(copy / "junos_cmds.db");
        EXPECT_EQ(db->query("PRAGMA integrity_check")[0].text(0), "ok") << where;
        EXPECT_EQ(db->query("PRAGMA user_version")[0].integer(0), newer_installed ? 4242 : 0)
            << where;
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
