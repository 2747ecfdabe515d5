#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/database.h"
#include "support/test_program.h"

namespace trallis {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::open_or_create(dir.path() / "t.db");
        db->exec_script("CREATE TABLE t (name TEXT COLLATE NOCASE, n INTEGER)");
    }
    test::TempDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(DatabaseTest, QuotesInValuesNeverChangeTheStatement) {
    const std::string evil = "x'); DROP TABLE t; --";
    db->run("INSERT INTO t VALUES (?, ?)", evil, 1);
    auto row = db->query_one("SELECT name FROM t WHERE name = ?", evil);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(std::size_t{0}), evil);
}

TEST_F(DatabaseTest, BoundLikePatternKeepsItsWildcards) {
    for (auto n : {"interfaces", "interface", "ip_x", "ipax"}) db->run("INSERT INTO t VALUES (?, 0)", n);
    EXPECT_EQ(db->query("SELECT * FROM t WHERE name LIKE ?", std::string("INTERFACE%")).size(), 2u);
    EXPECT_EQ(db->query("SELECT * FROM t WHERE name LIKE ?", std::string("ip_x%")).size(), 2u);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction t(*db);
        db->run("INSERT INTO t VALUES ('a', 1)");
    }
    EXPECT_TRUE(db->query("SELECT * FROM t").empty());
    {
        Transaction t(*db);
        db->run("INSERT INTO t VALUES ('a', 1)");
        t.commit();
    }
    EXPECT_EQ(db->query("SELECT * FROM t").size(), 1u);
}

TEST_F(DatabaseTest, KeptRowsAreReadAgainAfterAChangeOrARollback) {
    const std::string sql = "SELECT name FROM t WHERE name LIKE ? ORDER BY rowid";
    db->run("INSERT INTO t VALUES ('ge-0/0/0', 1)");
    EXPECT_EQ(db->query_kept(sql, std::string("ge%")).size(), 1u);
    db->run("INSERT INTO t VALUES ('ge-0/0/1', 1)");
    EXPECT_EQ(db->query_kept(sql, std::string("ge%")).size(), 2u);
    EXPECT_EQ(db->query_kept(sql, std::string("ge-0/0/1%")).size(), 1u);
    {
        Transaction t(*db);
        db->run("INSERT INTO t VALUES ('ge-0/0/2', 1)");
        EXPECT_EQ(db->query_kept(sql, std::string("ge%")).size(), 3u);
    }
    EXPECT_EQ(db->query_kept(sql, std::string("ge%")).size(), 2u);
}

// Rows kept from one table stay kept while other tables change; a write to
// the table itself, by a statement, a trigger or a script, or a change of the
// schema reads them again.
TEST_F(DatabaseTest, KeptRowsFollowOnlyTheTablesTheyCameFrom) {
    db->exec_script(
        "CREATE TABLE u (name TEXT); CREATE TABLE log (name TEXT);"
        "CREATE TRIGGER t_logged AFTER INSERT ON t BEGIN INSERT INTO u VALUES (new.name); END");
    const std::string sql = "SELECT name FROM u ORDER BY rowid";
    const std::string count = "SELECT count(*) FROM u";
    auto kept = [&] { return db->query_kept(sql).size(); };
    auto counted = [&] { return db->query_kept(count).front().integer(std::size_t{0}); };
    db->run("INSERT INTO u VALUES ('a')");
    EXPECT_EQ(kept(), 1u);
    EXPECT_EQ(counted(), 1);
    // A row that this connection never hears of shows when the rows are read again.
    Database::open_existing(dir.path() / "t.db")->run("INSERT INTO u VALUES ('unheard')");
    db->run("INSERT INTO log VALUES ('x')");
    EXPECT_EQ(kept(), 1u);
    EXPECT_EQ(counted(), 1);
    db->run("INSERT INTO t VALUES ('b', 1)");  // the trigger writes u
    EXPECT_EQ(kept(), 3u);
    EXPECT_EQ(counted(), 3);
    db->exec_script("DELETE FROM u");
    EXPECT_EQ(kept(), 0u);
    EXPECT_EQ(counted(), 0);
    db->run("INSERT INTO u VALUES ('c')");
    EXPECT_EQ(kept(), 1u);
    db->exec_script("DROP TABLE u; CREATE TABLE u (name TEXT)");
    EXPECT_EQ(kept(), 0u);
}

// An inner transaction that fails undoes only its own rows; the outer one
// goes on and keeps everything else when it commits.
TEST_F(DatabaseTest, InnerRollbackUndoesOnlyTheInnerLevel) {
    {
        Transaction outer(*db);
        db->run("INSERT INTO t VALUES ('A', 1)");
        try {
            Transaction inner(*db);
            db->run("INSERT INTO t VALUES ('B', 2)");
            throw DatabaseError("inner step failed");
        } catch (const DatabaseError&) {
        }
        db->run("INSERT INTO t VALUES ('C', 3)");
        {
            Transaction committed_inner(*db);
            db->run("INSERT INTO t VALUES ('D', 4)");
            committed_inner.commit();
        }
        outer.commit();
    }
    std::vector<std::string> names;
    for (const DbRow& r : db->query("SELECT name FROM t ORDER BY rowid")) names.push_back(r.text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "D"}));
    {
        // An inner commit holds only when the outer transaction commits too.
        Transaction outer(*db);
        Transaction inner(*db);
        db->run("INSERT INTO t VALUES ('E', 5)");
        inner.commit();
    }
    EXPECT_EQ(db->query("SELECT * FROM t").size(), 3u);
}

// Some failures make the engine roll the whole transaction back itself (a
// write or flush that the disk failed; here a trigger's RAISE(ROLLBACK)):
// each level then ends without a rollback of its own, none told as failed,
// and the connection goes on. A failure that leaves the transaction open
// is still undone by the levels.
TEST_F(DatabaseTest, ATransactionTheEngineEndedItselfLeavesNothingToRollBack) {
    db->exec_script(
        "CREATE TRIGGER ended BEFORE INSERT ON t WHEN new.n < 0 BEGIN"
        " SELECT RAISE(ROLLBACK, 'ended'); END;"
        "CREATE TRIGGER refused BEFORE INSERT ON t WHEN new.n = 0 BEGIN"
        " SELECT RAISE(ABORT, 'refused'); END");
    for (const int levels : {1, 2, 3})
        for (const int n : {-1, 0}) {
            {
                Transaction outer(*db);
                db->run("INSERT INTO t VALUES ('undone', 1)");
                std::optional<Transaction> inner;
                std::optional<Transaction> innermost;
                if (levels >= 2) inner.emplace(*db);
                if (levels >= 3) innermost.emplace(*db);
                db->run("INSERT INTO t VALUES ('undone too', 2)");
                EXPECT_THROW(db->run("INSERT INTO t VALUES ('failing', ?)", n), DatabaseError);
            }
            EXPECT_EQ(db->take_failed_rollback(), "") << levels << " levels, n " << n;
            EXPECT_TRUE(db->query("SELECT * FROM t").empty()) << levels << " levels, n " << n;
            {
                Transaction next(*db);
                db->run("INSERT INTO t VALUES ('next', 3)");
                next.commit();
            }
            EXPECT_EQ(db->query("SELECT * FROM t").size(), 1u);
            db->run("DELETE FROM t");
        }
}

// A file that is not a database, and one cut short, keep the engine's own
// words: no system call failed.
TEST(DatabaseOpen, DamageThatIsThereKeepsTheEnginesWords) {
    test::TempDir dir;
    const std::filesystem::path not_a_database = dir.path() / "text.db";
    {
        std::ofstream out(not_a_database, std::ios::binary);
        for (int i = 0; i < 1000; ++i) out << "not a database at all\n";
    }
    const std::filesystem::path cut = dir.path() / "cut.db";
    {
        auto whole = Database::open_or_create(cut);
        whole->exec_script("CREATE TABLE t (name TEXT)");
        Transaction t(*whole);
        for (int i = 0; i < 2000; ++i) whole->run("INSERT INTO t VALUES (?)", std::string(100, 'x'));
        t.commit();
    }
    std::filesystem::resize_file(cut, 2 * 4096);
    const struct {
        std::filesystem::path file;
        const char* words;
    } cases[] = {{not_a_database, "file is not a database"},
                 {cut, "database disk image is malformed"}};
    for (const auto& c : cases) {
        try {
            Database::open_existing(c.file)->query("SELECT count(*) FROM t");
            ADD_FAILURE() << "read " << c.file;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
            EXPECT_FALSE(e.system()) << e.what();
        }
    }
}

// A write that meets another connection's write waits for it rather than
// failing at once with "database is locked".
TEST_F(DatabaseTest, AWriteWaitsForAnotherConnectionsWrite) {
    auto other = Database::open_existing(dir.path() / "t.db");
    Transaction holding(*db);
    db->run("INSERT INTO t VALUES ('first', 1)");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holding.commit();
    });
    EXPECT_NO_THROW(other->run("INSERT INTO t VALUES ('second', 2)"));
    release.join();
    EXPECT_EQ(db->query("SELECT * FROM t").size(), 2u);
}

// The layout of a table is kept between calls, and read again once the
// schema has changed.
TEST_F(DatabaseTest, TableColumnsFollowTheSchema) {
    EXPECT_EQ(db->table_columns("t"), (std::vector<std::string>{"name", "n"}));
    db->exec_script("ALTER TABLE t ADD COLUMN extra TEXT");
    EXPECT_EQ(db->table_columns("t"), (std::vector<std::string>{"name", "n", "extra"}));
    EXPECT_TRUE(db->table_columns("none").empty());
}

TEST_F(DatabaseTest, RowsReadByPositionAndByNameIgnoringCase) {
    db->run("INSERT INTO t VALUES ('R1', 7)");
    auto row = db->query_one("SELECT * FROM t");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(std::size_t{1}), "7");
    EXPECT_EQ(row->integer("N"), 7);
    EXPECT_EQ(row->text("NAME"), "R1");
}

TEST(DatabaseOpen, ExistingOnlyNeverCreates) {
    test::TempDir dir;
    EXPECT_THROW(Database::open_existing(dir.path() / "missing.db"), DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.db"));
}

}  // namespace
}  // namespace trallis
