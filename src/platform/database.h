// The one connection to the command database (SQLite).
//
// Every value reaches SQL as a bound parameter; statements are prepared once
// per connection and re-run with new bindings. Text columns hold single-byte
// text as it was typed; yes/no columns hold 0/1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/outcome.h"
#include "platform/table_clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace trallis {

class Database;

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& what, std::error_code system = {})
        : std::runtime_error(what), system_(system) {}
    // The system's answer when a failed system call stopped the database (a
    // full disk, an I/O error); empty when the database itself refused.
    [[nodiscard]] std::error_code system() const { return system_; }

private:
    std::error_code system_;
};

// A value bound to or read from a statement.
using DbValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// One row of a result, its values in column order.
struct DbRow {
    std::vector<std::string> names;   // shared layout of the result
    std::vector<DbValue> values;

    // Column by position; text of a number is its decimal digits, NULL is "".
    std::string text(std::size_t pos) const;
    std::int64_t integer(std::size_t pos) const;
    bool flag(std::size_t pos) const { return integer(pos) != 0; }
    bool is_null(std::size_t pos) const;
    // Column by name, compared without regard to case.
    std::optional<std::size_t> position(std::string_view name) const;
    std::string text(std::string_view name) const;
    std::int64_t integer(std::string_view name) const;
    bool flag(std::string_view name) const { return integer(name) != 0; }
};

// A prepared statement owned by the connection's cache. Bindings are 1-based.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& reset();
    Statement& bind(int pos, std::nullptr_t);
    Statement& bind(int pos, std::int64_t v);
    Statement& bind(int pos, int v) { return bind(pos, static_cast<std::int64_t>(v)); }
    Statement& bind(int pos, double v);
    Statement& bind(int pos, std::string_view v);
    Statement& bind(int pos, const std::string& v) { return bind(pos, std::string_view(v)); }
    Statement& bind(int pos, const char* v) { return bind(pos, std::string_view(v)); }
    Statement& bind_value(int pos, const DbValue& v);

    // Steps once; false when the result is done.
    bool step();
    int column_count() const;
    std::string column_name(int i) const;
    std::string column_text(int i) const;
    std::int64_t column_int(int i) const;
    DbValue column_value(int i) const;
    // The column's SQLite type code (SQLITE_INTEGER, ...), and the bytes of
    // a text or blob column without a copy (they hold until the next step).
    // For reading whole tables quickly.
    int column_type(int i) const;
    std::string_view column_bytes(int i) const;

private:
    friend class Database;
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    // The connection whose cache holds the statement, and the tables the
    // statement reads and writes: each run of one that writes tells it.
    Database* owner_ = nullptr;
    TableUse tables_;
};

// The engine's files beside a database, by what they add to its name: its
// rollback journal, its log and the log's shared memory.
inline constexpr const char* kDatabaseSideFiles[] = {"-journal", "-wal", "-shm"};

class Database {
public:
    // Opens an existing database read-write; never creates one.
    static std::unique_ptr<Database> open_existing(const std::filesystem::path& file);
    // Opens an existing database for reading only: nothing is ever written to
    // the file, not even a journal setting. A connection for reading alone
    // cannot undo a write that a stopped writer left: settle() first.
    static std::unique_ptr<Database> open_read_only(const std::filesystem::path& file);
    // Finishes or undoes what a writer that stopped in the middle left of an
    // existing database beside it (a journal to roll back, a log to take
    // in), as the engine does for a connection that may write, and changes
    // nothing else: its log mode and content stay as the last finished
    // write left them. Nothing is done when nothing lies beside it. Fails,
    // naming the side file, when one of them cannot be looked up; throws
    // DatabaseError, with the system's answer, when the engine cannot settle
    // what it found.
    [[nodiscard]] static Outcome<void> settle(const std::filesystem::path& file);
    // Opens or creates a database (the build tool and tests).
    static std::unique_ptr<Database> open_or_create(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file of the database; empty for one held in memory.
    [[nodiscard]] std::filesystem::path file() const;

    // Runs SQL text of our own (schema, fixed statements): no values inside.
    void exec_script(const std::string& sql);

    // The prepared statement for this SQL text, reset and with bindings cleared.
    Statement& prepare(const std::string& sql);

    // Runs a statement that returns no rows; returns the number of changed rows.
    template <typename... Args>
    int run(const std::string& sql, const Args&... args) {
        Statement& s = prepare(sql);
        bind_all(s, 1, args...);
        while (s.step()) {}
        return changes();
    }
    // All rows of a query.
    template <typename... Args>
    std::vector<DbRow> query(const std::string& sql, const Args&... args) {
        Statement& s = prepare(sql);
        bind_all(s, 1, args...);
        return collect(s);
    }
    // The first row of a query, if any.
    template <typename... Args>
    std::optional<DbRow> query_one(const std::string& sql, const Args&... args) {
        Statement& s = prepare(sql);
        bind_all(s, 1, args...);
        return first(s);
    }
    int run_values(const std::string& sql, const std::vector<DbValue>& args);

    // All rows of a query, kept from an earlier run with the same values when
    // no statement that writes a table the query reads has run through this
    // connection since (nor a transaction rolled back, nor the schema
    // changed). For the lookups that every key and line repeat: a statement
    // that writes the device tables leaves the grammar's rows kept. The
    // reference holds until the next call.
    template <typename... Args>
    const std::vector<DbRow>& query_kept(const std::string& sql, const Args&... args) {
        return query_kept_values(sql, {DbValue(args)...});
    }
    const std::vector<DbRow>& query_kept_values(const std::string& sql,
                                                const std::vector<DbValue>& args);

    // Column names of a table in table order (empty when it has none).
    std::vector<std::string> table_columns(std::string_view table);
    // The columns of a table in table order as rows of name, type and
    // "notnull" (none when it has none). Read once and kept until a statement
    // of this connection changes the schema: every load of a table dump asks
    // for each table it names. The reference holds until then.
    const std::vector<DbRow>& table_info(std::string_view table);

    int changes() const;
    // Rows inserted, updated or deleted through this connection since it
    // opened: unchanged means no table has changed since it was last read.
    std::int64_t total_changes() const;
    // Whether SQLite takes `pattern` as a LIKE pattern: it refuses longer ones
    // with an error, so a caller treats them as matching nothing.
    bool like_pattern_fits(std::string_view pattern) const;

    // Transaction levels: the first is a transaction, each inner one a
    // savepoint. begin() returns the new level; commit and rollback end the
    // innermost level, which must be `level`.
    int begin();
    void commit(int level);
    void rollback(int level);
    // A rollback that failed where it could not throw (a Transaction ended
    // without commit) leaves its reason here until it is taken; "" for none.
    void note_failed_rollback(std::string reason);
    [[nodiscard]] std::string take_failed_rollback();

private:
    friend class Statement;
    explicit Database(sqlite3* db);
    // The authorizer of the connection: allows everything, and notes the
    // tables that the statement being prepared reads and writes.
    static int authorize(void* database, int action, const char* first, const char* second,
                         const char* schema, const char* trigger);
    // A statement that writes `tables` runs.
    void tables_written(const TableUse& tables);
    static std::vector<DbRow> collect(Statement& s);
    static std::optional<DbRow> first(Statement& s);
    static void bind_all(Statement&, int) {}
    template <typename T, typename... Rest>
    static void bind_all(Statement& s, int pos, const T& v, const Rest&... rest) {
        s.bind(pos, v);
        bind_all(s, pos + 1, rest...);
    }

    void forget_kept_rows();

    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    int depth_ = 0;
    // The rows query_kept read, by statement and values, with the tables
    // they came from and the time they were read at.
    struct KeptRows {
        std::vector<DbRow> rows;
        std::vector<int> tables;
        std::uint64_t read_at = 0;
    };
    std::unordered_map<std::string, KeptRows> kept_rows_;
    TableClock table_clock_;
    // The tables that the authorizer reported since the last prepare began.
    TableUse authorized_;
    // Statements prepared through this connection that change the schema
    // (create, alter or drop a table): SQLite tells us of each as it
    // prepares it.
    std::int64_t schema_changes_ = 0;
    // The rows table_info read, by table, and the count of schema changes
    // they were read at.
    std::unordered_map<std::string, std::vector<DbRow>> table_info_;
    std::int64_t table_info_at_ = -1;
    std::string failed_rollback_;
};

// All or nothing: commits when `commit()` is called, rolls back otherwise.
// An inner transaction is a savepoint of the outer one: rolling it back
// undoes only its own statements, and its commit holds only when the outer
// one commits too.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db), level_(db_.begin()) {}
    ~Transaction() {
        if (done_) return;
        try {
            db_.rollback(level_);
        } catch (const std::exception& e) {
            db_.note_failed_rollback(e.what());
        } catch (...) {
            // A destructor must not throw: whatever the undo threw is kept
            // as the reason, like any other failed rollback.
            db_.note_failed_rollback("an unknown error");
        }
    }
    void commit() {
        db_.commit(level_);
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    int level_;
    bool done_ = false;
};

}  // namespace trallis
