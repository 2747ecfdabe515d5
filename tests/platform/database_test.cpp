#include <gtest/gtest.h>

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
