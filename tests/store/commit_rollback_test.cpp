/*
 * Tests commit_check and roolback_check against the table families and the configuration text
 * files. Each family has _temp (candidate), _pmt (committed) and _roll (rollback) tables, and the
 * texts are jconfig_tmp.jcf with its twin jconfig_tmp1.jcf, jconfig_pmt.jcf and
 * jconfig_roolback.jcf. A commit moves _pmt into _roll and _temp into _pmt, and a rollback copies
 * _roll back into _temp, with the texts following the same way. Each test stages a candidate,
 * snapshots tables and texts, runs the command and compares. The tests also cover the flags, the
 * device and prompt after host-name changes, and refused or failing commands that must leave
 * everything as it was.
 */
#include <gtest/gtest.h>

#include "simulation/error_boundary.h"

#include <algorithm>
#include <filesystem>

#include "platform/text_file.h"
#include "store/commit_rollback.h"
#include "store/table_families.h"
#include "support/test_program.h"
#include "store_fixture.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// Replaces every candidate table with one row tagged `tag`.
void set_candidates(Database& db, const std::string& tag, std::int64_t n) {
    // Emptying each candidate table before the insert leaves exactly one tagged row, so a later
    // table_rows comparison shows which stage's rows moved where. With tag "A" and n 1, the groups
    // row reads 1|A-group_name|A-export_policy|1, as the swap test checks.
    for (auto f : kFamilies) {
        const std::string temp = member(f, "_temp");
        empty_table(db, temp);
        test::insert_tagged_row(db, temp, tag, n);
    }
}

// Builds the candidate from the default text plus one marker line, so candidates of different
// stages differ in their bytes. The same lines go to jconfig_tmp.jcf and its twin, and the ASSERTs
// stop the test at once if either write fails.
void set_candidate_text(Simulation& sim, const std::string& marker) {
    auto lines = read_lines(sim.file("jconfig_def.jcf"));
    lines.push_back(marker);
    ASSERT_TRUE(write_lines(sim.file("jconfig_tmp.jcf"), lines));
    ASSERT_TRUE(write_lines(sim.file("jconfig_tmp1.jcf"), lines));
}

// sim and db are references into p, bound after p because they are declared after it, and SetUp
// opens the default lab before each test body.
struct CommitRollback : ::testing::Test {
    test::TestProgram p;
    Simulation& sim = p.sim();
    Database& db = p.db();
    void SetUp() override { test::open_default_lab(sim); }
};

TEST_F(CommitRollback, CommitMovesCommittedToRollbackAndCandidateToCommitted) {
    set_candidates(db, "A", 1);
    // Gives each committed table a row that differs from the candidate, so its move into the
    // rollback table is visible.
    for (auto f : kFamilies) test::insert_tagged_row(db, member(f, "_pmt"), "OLD", 9);
    const auto old_committed = read_text(sim.file("jconfig_pmt.jcf"));
    set_candidate_text(sim, "marker A");
    // Set beforehand so the test can see the commit clear it.
    sim.config.config_changed = true;

    std::map<std::string, std::vector<std::string>> before;
    for (auto f : kFamilies)
        for (auto s : {"_temp", "_pmt"}) before[member(f, s)] = test::table_rows(db, member(f, s));

    commit_check(sim, "commit");
    EXPECT_EQ(sim.statement.cmd_output, "commit complete");
    EXPECT_FALSE(sim.config.config_changed);
    EXPECT_TRUE(sim.config.committed_once);
    for (auto f : kFamilies) {
        EXPECT_EQ(test::table_rows(db, member(f, "_roll")), before[member(f, "_pmt")]) << f;
        EXPECT_EQ(test::table_rows(db, member(f, "_pmt")), before[member(f, "_temp")]) << f;
        EXPECT_EQ(test::table_rows(db, member(f, "_temp")), before[member(f, "_temp")]) << f;
    }
    // The texts mirror the tables: the rollback text gets the old committed bytes and the
    // committed text gets the candidate's.
    EXPECT_EQ(read_text(sim.file("jconfig_roolback.jcf")), old_committed);
    EXPECT_EQ(read_text(sim.file("jconfig_pmt.jcf")), read_text(sim.file("jconfig_tmp.jcf")));
}

TEST_F(CommitRollback, RollbackRestoresEveryFamily) {
    // Three stages follow: A is committed, then B is committed so that A sits in the rollback
    // tables, then C is staged but not committed. The rollback must bring A back into the
    // candidate while committed B and rollback A stay put.
    set_candidates(db, "A", 1);
    // An OSPF interface in the first committed configuration keeps its mark.
    db.run("UPDATE interface_details_temp SET interface_protocol = 'o'");
    set_candidate_text(sim, "marker A");
    commit_check(sim, "commit");
    // Taken right after the first commit, before B replaces it, so the restored interface row can
    // be checked against A's committed form, 'o' mark included.
    const auto committed_a = test::snapshot(db, {"interface_details_pmt"});
    const auto text_a = read_text(sim.file("jconfig_pmt.jcf"));

    set_candidates(db, "B", 2);
    set_candidate_text(sim, "marker B");
    commit_check(sim, "commit");
    set_candidates(db, "C", 3);
    set_candidate_text(sim, "marker C");

    std::map<std::string, std::vector<std::string>> before;
    for (auto f : kFamilies)
        for (auto s : {"_temp", "_pmt", "_roll"}) before[member(f, s)] = test::table_rows(db, member(f, s));
    const auto committed_text = read_text(sim.file("jconfig_pmt.jcf"));
    sim.config.config_changed = false;

    roolback_check(sim, "rollback");
    EXPECT_EQ(sim.statement.cmd_output, "rollback complete");
    EXPECT_TRUE(sim.config.config_changed);
    for (auto f : kFamilies) {
        // Every family, BGP's included, comes back with the text.
        EXPECT_EQ(test::table_rows(db, member(f, "_temp")), before[member(f, "_roll")]) << f;
        EXPECT_EQ(test::table_rows(db, member(f, "_pmt")), before[member(f, "_pmt")]) << f;
        EXPECT_EQ(test::table_rows(db, member(f, "_roll")), before[member(f, "_roll")]) << f;
    }
    EXPECT_EQ(test::table_rows(db, "interface_details_temp"),
              committed_a.at("interface_details_pmt"));
    EXPECT_EQ(test::table_rows(db, "interface_details_temp")[0].find("|o|") != std::string::npos,
              true);
    EXPECT_EQ(read_text(sim.file("jconfig_tmp.jcf")), text_a);
    EXPECT_EQ(read_text(sim.file("jconfig_tmp1.jcf")), text_a);
    EXPECT_EQ(read_text(sim.file("jconfig_pmt.jcf")), committed_text);
    EXPECT_TRUE(sim.config.committed_once);
}

TEST_F(CommitRollback, RefusedCommandsChangeNothing) {
    struct Case {
        const char* banner;
        const char* line;
        bool commit;
        bool committed_before;
        const char* answer;
    };
    // The first four cases are refused with Command not found: commit away from the top [edit]
    // level or with a trailing word, and rollback away from the top or with a number. The last is
    // a plain rollback at the top before any commit.
    const Case cases[] = {
        {"[edit interfaces]", "commit", true, false, "Command not found"},
        {"[edit]", "commit check", true, false, "Command not found"},
        {"[edit interfaces]", "rollback", false, true, "Command not found"},
        {"[edit]", "rollback 1", false, true, "Command not found"},
        {"[edit]", "rollback", false, false,
         "The configuration has not been yet comitted to rollback"},
    };
    for (const Case& c : cases) {
        // Each case reopens the lab and restages candidate X before setting its own flags and
        // banner.
        test::open_default_lab(sim);
        set_candidates(db, "X", 4);
        set_candidate_text(sim, "marker X");
        sim.config.committed_once = c.committed_before;
        sim.prompt.edit_banner = c.banner;
        sim.config.config_changed = true;
        std::map<std::string, std::vector<std::string>> before;
        for (auto f : kFamilies)
            for (auto s : {"_temp", "_pmt", "_roll"})
                before[member(f, s)] = test::table_rows(db, member(f, s));
        const auto tmp = read_text(sim.file("jconfig_tmp.jcf"));
        const auto pmt = read_text(sim.file("jconfig_pmt.jcf"));

        // Cleared so that an answer left by an earlier case cannot satisfy the check.
        sim.statement.cmd_output.clear();
        if (c.commit)
            commit_check(sim, c.line);
        else
            roolback_check(sim, c.line);
        EXPECT_EQ(sim.statement.cmd_output, c.answer) << c.line << " at " << c.banner;
        // A refused commit clears the flag all the same; a refused rollback keeps it.
        EXPECT_EQ(sim.config.config_changed, !c.commit) << c.line;
        EXPECT_EQ(sim.config.committed_once, c.committed_before) << c.line;
        for (const auto& [table, rows] : before)
            EXPECT_EQ(test::table_rows(db, table), rows) << c.line << " " << table;
        EXPECT_EQ(read_text(sim.file("jconfig_tmp.jcf")), tmp) << c.line;
        EXPECT_EQ(read_text(sim.file("jconfig_pmt.jcf")), pmt) << c.line;
    }
}

// Trace: commit A puts A in _pmt; staging B and committing puts A in _roll and B in _pmt; rollback
// copies A back into _temp; the last commit moves B to _roll and A to _pmt.
TEST_F(CommitRollback, CommitRollbackCommitSwapsTheLastTwoConfigurations) {
    set_candidates(db, "A", 1);
    commit_check(sim, "commit");
    set_candidates(db, "B", 2);
    commit_check(sim, "commit");
    roolback_check(sim, "rollback");
    commit_check(sim, "commit");
    EXPECT_EQ(test::table_rows(db, "gropus_pmt")[0], "1|A-group_name|A-export_policy|1");
    EXPECT_EQ(test::table_rows(db, "gropus_roll")[0], "2|B-group_name|B-export_policy|2");
}

TEST_F(CommitRollback, CommitAfterALoadReturnsToTheFirstDeviceUnderItsNewHostName) {
    auto text = read_lines(sim.file("jconfig_def.jcf"));
    // std::replace matches whole lines, leading blanks included, so the default text must hold
    // exactly this line for the rename to take.
    std::replace(text.begin(), text.end(), std::string("          hostname = R1"),
                 std::string("          hostname = Core"));
    ASSERT_TRUE(write_lines(sim.file("jconfig_tmp.jcf"), text));
    // Marks the candidate as loaded; the commit is expected to clear this and move the console
    // back to R1.
    sim.config.config_loaded = true;
    // The console was on a device of another kind: R1's kind comes back too.
    db.run("UPDATE Device SET Dev_Index = 2, Dev_Cat = 'EX3200-24P' WHERE Device_Name = 'R2'");
    sim.device.cur_devname = "R2";
    sim.device.cur_hostname = "R2";
    sim.device.dev_type = DeviceKind::Switch;
    sim.device.dev_model = "EX3200-24P";
    commit_check(sim, "commit");
    EXPECT_EQ(sim.statement.cmd_output, "commit complete");
    EXPECT_FALSE(sim.config.config_loaded);
    EXPECT_EQ(sim.device.cur_devname, "R1");
    EXPECT_EQ(sim.device.cur_hostname, "Core");
    EXPECT_EQ(sim.device.dev_type, DeviceKind::Router);
    EXPECT_EQ(sim.device.dev_model, "M10i");
    EXPECT_EQ(sim.network.dev_list[1][1], "R2");
    EXPECT_EQ(sim.prompt.cli_prompt, "user@Core#");
    EXPECT_EQ(sim.prompt.edit_banner, "[edit]");
    EXPECT_EQ(sim.prompt.cli_mode, CliMode::Configuration);
}

TEST_F(CommitRollback, RollbackGivesTheHostNamesOfTheTextAtOnceOnTheSameDevice) {
    // The console stays on R2 throughout, and this first commit makes the current candidate the
    // baseline that the rollback later returns to.
    sim.device.cur_devname = "R2";
    sim.device.cur_hostname = "R2";
    sim.prompt.prompt_char = "#";
    commit_check(sim, "commit");
    auto text = read_lines(sim.file("jconfig_tmp.jcf"));
    std::replace(text.begin(), text.end(), std::string("          hostname = R2"),
                 std::string("          hostname = Edge1"));
    ASSERT_TRUE(write_lines(sim.file("jconfig_tmp.jcf"), text));
    // The host-name statement renames at once; the text follows at commit.
    sim.network.dev_list[1][1] = sim.device.cur_hostname = "Edge1";
    commit_check(sim, "commit");
    EXPECT_EQ(sim.network.dev_list[1][1], "Edge1");

    // The names go back with the text, before any commit, and stay.
    roolback_check(sim, "rollback");
    // The first pass checks the names right after the rollback and then commits; the second checks
    // them after that commit. The names must therefore hold both before and after a commit.
    for (const char* step : {"rollback", "commit"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(sim.device.cur_devname, "R2");
        EXPECT_EQ(sim.device.cur_hostname, "R2");
        EXPECT_EQ(sim.network.dev_list[1][1], "R2");
        EXPECT_EQ(sim.prompt.cli_prompt, "user@R2#");
        commit_check(sim, "commit");
    }
}

TEST_F(CommitRollback, CommitThatCannotWriteItsTextChangesNothing) {
    set_candidates(db, "A", 1);
    set_candidate_text(sim, "marker A");
    std::map<std::string, std::vector<std::string>> before;
    for (auto f : kFamilies)
        for (auto s : {"_temp", "_pmt", "_roll"}) before[member(f, s)] = test::table_rows(db, member(f, s));
    ASSERT_TRUE(write_text(sim.file("jconfig_roolback.jcf"), "earlier copy\r\n"));
    // A folder where the committed text should go: the text cannot be replaced.
    fs::remove(sim.file("jconfig_pmt.jcf"));
    fs::create_directory(sim.file("jconfig_pmt.jcf"));
    // The child folder makes the directory non-empty, so it cannot be removed the way an empty
    // directory could.
    fs::create_directory(sim.file("jconfig_pmt.jcf") / "keep");

    sim.config.config_changed = true;
    // The failure goes on to the one error boundary, with the system's words
    // and the file.
    const ActionResult failed = run_guarded(sim, "Console", [&] { commit_check(sim, "commit"); });
    // rfind(prefix, 0) == 0 checks that the message starts with kFileUnusable.
    EXPECT_EQ(failed.message.rfind(kFileUnusable, 0), 0u) << failed.message;
    EXPECT_NE(failed.message.find(std::generic_category().message(EISDIR)), std::string::npos)
        << failed.message;
    EXPECT_NE(failed.message.find(sim.file("jconfig_pmt.jcf").string()), std::string::npos)
        << failed.message;
    EXPECT_FALSE(sim.config.committed_once);
    EXPECT_TRUE(sim.config.config_changed);  // exit still warns: nothing was committed
    for (const auto& [table, rows] : before) EXPECT_EQ(test::table_rows(db, table), rows) << table;
    EXPECT_EQ(read_text(sim.file("jconfig_roolback.jcf")), "earlier copy\r\n");
}

// Makes the next database commit fail (as a full disk fails it) once a row
// has gone into `table`: the row breaks a deferred constraint of two
// temporary tables, which only the commit checks.
void fail_commit_after_writing(Database& db, const std::string& table) {
    // The trigger names main.<table>, so it fires on the persistent table rather than a temporary
    // one. commit_guard stays empty, so the guard value 1 never has a parent row, and the deferred
    // check fails when the write's transaction commits.
    db.exec_script(
        "PRAGMA foreign_keys = ON;"
        "CREATE TEMP TABLE commit_guard (id INTEGER PRIMARY KEY);"
        "CREATE TEMP TABLE commit_breaker (guard INTEGER REFERENCES commit_guard (id) "
        "DEFERRABLE INITIALLY DEFERRED);"
        "CREATE TEMP TRIGGER break_commit AFTER INSERT ON main." + table +
        " BEGIN INSERT INTO commit_breaker VALUES (1); END;");
}

// The texts are written before the commit that fails: the committed text,
// the rollback copy, the candidate and the tables stay as they were, and no
// scratch file is left.
TEST_F(CommitRollback, DatabaseCommitThatFailsChangesNothing) {
    struct Case {
        const char* line;
        const char* answer;
        const char* written_table;  // a table the command writes
    };
    // Commit writes the committed interface table and rollback writes the candidate one, so each
    // case arms the breaker on a table its own command writes.
    const Case cases[] = {{"commit", kDatabaseUnreadable, "interface_details_pmt"},
                          {"rollback", kDatabaseUnreadable, "interface_details_temp"}};
    for (const Case& c : cases) {
        // A fresh TestProgram per case, because the temporary tables and trigger armed below stay
        // on that database's connection.
        test::TestProgram program;
        Simulation& s = program.sim();
        test::open_default_lab(s);
        set_candidates(program.db(), "A", 1);
        set_candidate_text(s, "marker A");
        // Committing A first gives the rollback a copy to restore, and staging B then gives both
        // commands something to move.
        commit_check(s, "commit");
        ASSERT_EQ(s.statement.cmd_output, "commit complete");
        set_candidates(program.db(), "B", 2);
        set_candidate_text(s, "marker B");

        std::map<std::string, std::string> texts;
        for (const char* f : {"jconfig_pmt.jcf", "jconfig_roolback.jcf", "jconfig_tmp.jcf",
                              "jconfig_tmp1.jcf"})
            texts[f] = read_text(s.file(f));
        std::map<std::string, std::vector<std::string>> tables;
        for (auto f : kFamilies)
            for (auto suffix : {"_temp", "_pmt", "_roll"})
                tables[member(f, suffix)] = test::table_rows(program.db(), member(f, suffix));
        // Counts the folder's entries, so a scratch file left behind by the failing command would
        // show as one more.
        const auto files = std::distance(fs::directory_iterator(program.folder()),
                                         fs::directory_iterator());

        fail_commit_after_writing(program.db(), c.written_table);
        const ActionResult failed = run_guarded(s, "Console", [&] {
            if (std::string(c.line) == "commit")
                commit_check(s, c.line);
            else
                roolback_check(s, c.line);
        });
        EXPECT_EQ(failed.message.rfind(c.answer, 0), 0u) << c.line << ": " << failed.message;
        for (const auto& [f, bytes] : texts) EXPECT_EQ(read_text(s.file(f)), bytes) << c.line << " " << f;
        for (const auto& [t, rows] : tables)
            EXPECT_EQ(test::table_rows(program.db(), t), rows) << c.line << " " << t;
        EXPECT_EQ(std::distance(fs::directory_iterator(program.folder()), fs::directory_iterator()),
                  files)
            << c.line;
    }
}

}  // namespace
}  // namespace trallis
