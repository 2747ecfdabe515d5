#include "platform/database.h"

#include "platform/engine_calls.h"
#include "platform/file_identity.h"
#include "platform/text_util.h"

#include <sqlite3.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>


namespace trallis {

namespace {

constexpr int kBusyWaitMs = 2000;

// Why the engine holds one of the database's files (the database, its log,
// its shared memory, its journal) for reading alone: the answer of its try
// to open it for writing; none when it holds each for writing.
std::error_code held_for_reading_alone(sqlite3* db) {
    const char* main = sqlite3_db_filename(db, "main");
    if (!main || !*main) return {};
    for (const std::string& file :
         {std::string(main), std::string(sqlite3_filename_wal(main)),
          std::string(main) + "-shm", std::string(sqlite3_filename_journal(main))})
        if (const std::error_code reason = engine_calls::opened_for_reading_alone(file))
            return reason;
    return {};
}

// The system's answer when a failed system call caused the last failure
// ("No space left on device"); none otherwise. Each kind of failure takes
// the answer of its own kind of call, noted since the call into the engine
// began: an answer of an earlier failure, or of another kind of call, is
// never its reason.
std::error_code system_reason(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    const int primary = code & 0xff;
    // SQLite reports a write that found the disk full as SQLITE_FULL and
    // keeps no system error for it.
    if (primary == SQLITE_FULL) return std::make_error_code(std::errc::no_space_on_device);
    std::error_code noted;
    switch (primary) {
        // A file it could not open.
        case SQLITE_CANTOPEN: noted = engine_calls::failed_open(); break;
        // A file it could open for reading alone, as it could not for
        // writing.
        case SQLITE_READONLY: noted = held_for_reading_alone(db); break;
        // SQLite tells a read that the system failed (an I/O error) as a
        // damaged database; without a failed read the damage is real.
        case SQLITE_CORRUPT: noted = engine_calls::failed_read(); break;
        case SQLITE_IOERR:
            switch (code) {
                case SQLITE_IOERR_DELETE: noted = engine_calls::failed_removal(); break;
                case SQLITE_IOERR_READ:
                case SQLITE_IOERR_CORRUPTFS: noted = engine_calls::failed_read(); break;
                // The shared-memory file grows by writes.
                case SQLITE_IOERR_WRITE:
                case SQLITE_IOERR_SHMSIZE: noted = engine_calls::failed_write(); break;
                case SQLITE_IOERR_FSYNC: noted = engine_calls::failed_flush(); break;
                default: break;
            }
            break;
        default: break;
    }
    if (noted) return noted;
    const int err = sqlite3_system_errno(db);
    if (err != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        return {err, std::generic_category()};
    return {};
}

// SQLite's message of the last failure, or the system's words alone when a
// failed system call caused it: a full disk says "No space left on device",
// not "disk I/O error".
std::string failure_text(sqlite3* db, const char* message) {
    const std::error_code reason = system_reason(db);
    return reason ? reason.message() : std::string(message);
}

std::string failure_text(sqlite3* db) {
    return db ? failure_text(db, sqlite3_errmsg(db)) : "out of memory";
}

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw DatabaseError(what + ": " + failure_text(db), db ? system_reason(db) : std::error_code());
}

}  // namespace

// ---- DbRow ---------------------------------------------------------------

std::string DbRow::text(std::size_t pos) const {
    if (pos >= values.size()) return {};
    const DbValue& v = values[pos];
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        std::string s = std::to_string(*d);
        // Whole numbers print without decimals, others without trailing zeros.
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    }
    return {};
}

std::int64_t DbRow::integer(std::size_t pos) const {
    if (pos >= values.size()) return 0;
    const DbValue& v = values[pos];
    if (auto i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    if (auto s = std::get_if<std::string>(&v)) {
        std::int64_t out = 0;
        const char* b = s->data();
        const char* e = b + s->size();
        while (b < e && *b == ' ') ++b;
        auto [p, ec] = std::from_chars(b, e, out);
        if (ec != std::errc()) return 0;
        (void)p;
        return out;
    }
    return 0;
}

bool DbRow::is_null(std::size_t pos) const {
    return pos >= values.size() || std::holds_alternative<std::nullptr_t>(values[pos]);
}

std::optional<std::size_t> DbRow::position(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (iequals(names[i], name)) return i;
    return std::nullopt;
}

std::string DbRow::text(std::string_view name) const {
    auto p = position(name);
    return p ? text(*p) : std::string();
}

std::int64_t DbRow::integer(std::string_view name) const {
    auto p = position(name);
    return p ? integer(*p) : 0;
}

// ---- Statement -----------------------------------------------------------

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
}

Statement& Statement::bind(int pos, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, pos) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int pos, std::int64_t v) {
    if (sqlite3_bind_int64(stmt_, pos, v) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int pos, double v) {
    if (sqlite3_bind_double(stmt_, pos, v) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int pos, std::string_view v) {
    if (sqlite3_bind_text(stmt_, pos, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bind_value(int pos, const DbValue& v) {
    std::visit([&](const auto& x) { bind(pos, x); }, v);
    return *this;
}

bool Statement::step() {
    // Told before the run: rows kept from the tables are never taken for
    // what the tables hold after it, even when it fails half way.
    if (owner_ && tables_.changes_tables()) owner_->tables_written(tables_);
    engine_calls::forget();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // A failure of the system (a full disk) is about the machine, not about
    // the statement: its words alone say it.
    const std::error_code reason = system_reason(db_);
    std::string msg = failure_text(db_);
    sqlite3_reset(stmt_);
    if (reason) throw DatabaseError(reason.message(), reason);
    throw DatabaseError("statement failed: " + msg + " [" + sqlite3_sql(stmt_) + "]");
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

std::string Statement::column_name(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

std::string Statement::column_text(int i) const {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
}

std::int64_t Statement::column_int(int i) const { return sqlite3_column_int64(stmt_, i); }

int Statement::column_type(int i) const { return sqlite3_column_type(stmt_, i); }

std::string_view Statement::column_bytes(int i) const {
    const void* b = sqlite3_column_blob(stmt_, i);
    if (!b) return {};
    return {static_cast<const char*>(b), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))};
}

DbValue Statement::column_value(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER: return column_int(i);
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_, i);
        case SQLITE_NULL: return nullptr;
        default: return column_text(i);
    }
}

// ---- Database ------------------------------------------------------------

int Database::authorize(void* database, int action, const char* first, const char*, const char*,
                        const char*) {
    Database& db = *static_cast<Database*>(database);
    switch (action) {
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_ALTER_TABLE:
            ++db.schema_changes_;
            db.authorized_.layout = true;
            break;
        // Reported for every column read (a table read without a column,
        // as by count(*), is reported with an empty column name), and for
        // the statements of the triggers that a write sets off.
        case SQLITE_READ:
            if (first) db.table_clock_.add(db.authorized_.reads, first);
            break;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            if (first) db.table_clock_.add(db.authorized_.writes, first);
            break;
        default:
            break;
    }
    return SQLITE_OK;
}

Database::Database(sqlite3* db) : db_(db) { sqlite3_set_authorizer(db_, authorize, this); }

static std::unique_ptr<Database> open_with(const std::filesystem::path& file, int flags,
                                           Database* (*make)(sqlite3*)) {
    engine_calls::note();
    engine_calls::forget();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = failure_text(db);
        const std::error_code reason = db ? system_reason(db) : std::error_code();
        sqlite3_close(db);
        throw DatabaseError("cannot open database " + file.string() + ": " + msg, reason);
    }
    // A database to be written that the engine could open for reading
    // alone: refused here with the reason it could not be written, not at
    // the first write as a read-only database.
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(db, "main") == 1) {
        const std::error_code reason = held_for_reading_alone(db);
        sqlite3_close(db);
        throw DatabaseError("cannot open database " + file.string() + " for writing: " +
                                (reason ? reason.message() : "it can be opened for reading only"),
                            reason);
    }
    sqlite3_extended_result_codes(db, 1);
    // Another connection's write on the same file makes a statement wait up
    // to this long before it fails as "database is locked".
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // A statement keeps the plan it was prepared with. Without this, binding
    // a new LIKE pattern makes SQLite prepare the statement again on every
    // run, and the cached statements save nothing. Every query orders its
    // rows itself, so the plan never changes a result.
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw DatabaseError("cannot configure database " + file.string());
    }
    return std::unique_ptr<Database>(make(db));
}

std::unique_ptr<Database> Database::open_existing(const std::filesystem::path& file) {
    auto db = open_with(file, SQLITE_OPEN_READWRITE, [](sqlite3* h) { return new Database(h); });
    // A file that is not a database fails here rather than at the first
    // command.
    const auto read = [&] {
        try {
            db->query("SELECT count(*) FROM sqlite_master");
        } catch (const DatabaseError&) {
            throw DatabaseError(
                "cannot read database " + file.string() + ": " + failure_text(db->db_),
                system_reason(db->db_));
        }
    };
    read();
    db->exec_script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    // The log and its shared memory are opened at the first read in that
    // mode: one that the engine could open for reading alone is refused
    // here with why, not at the first write as a read-only database.
    read();
    if (const std::error_code reason = held_for_reading_alone(db->db_))
        throw DatabaseError("cannot open database " + file.string() + " for writing: " +
                                reason.message(),
                            reason);
    return db;
}

std::unique_ptr<Database> Database::open_read_only(const std::filesystem::path& file) {
    return open_with(file, SQLITE_OPEN_READONLY, [](sqlite3* h) { return new Database(h); });
}

Outcome<void> Database::settle(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Each side file is looked at: one that cannot be is never taken for
    // one that is not there, whatever stands beside it.
    bool left = false;
    for (const char* side : kDatabaseSideFiles) {
        const Outcome<std::optional<struct stat>> beside =
            look_up(name + side, Links::not_followed);
        if (!beside) return beside.failure();
        left = left || beside->has_value();
    }
    if (!left) return {};
    // The first read of a connection that may write rolls a journal back or
    // takes a log in; closed, the last connection writes the log into the
    // database and removes it.
    const std::unique_ptr<Database> db =
        open_with(file, SQLITE_OPEN_READWRITE, [](sqlite3* h) { return new Database(h); });
    try {
        db->query("SELECT count(*) FROM sqlite_master");
    } catch (const DatabaseError&) {
        throw DatabaseError("cannot read database " + name + ": " + failure_text(db->db_),
                            system_reason(db->db_));
    }
    return {};
}

std::unique_ptr<Database> Database::open_or_create(const std::filesystem::path& file) {
    return open_with(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                     [](sqlite3* h) { return new Database(h); });
}

Database::~Database() {
    cache_.clear();
    sqlite3_close(db_);
}

void Database::exec_script(const std::string& sql) {
    char* err = nullptr;
    authorized_.clear();
    engine_calls::forget();
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    // The script's statements were prepared and run together.
    tables_written(authorized_);
    if (rc != SQLITE_OK) {
        std::string msg = failure_text(db_, err ? err : "unknown error");
        sqlite3_free(err);
        throw DatabaseError(msg, system_reason(db_));
    }
}

Statement& Database::prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) return it->second->reset();
    sqlite3_stmt* stmt = nullptr;
    authorized_.clear();
    engine_calls::forget();
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        // A failed system call (a full disk while the shared-memory file of
        // the write-ahead log grows) says so in the system's words alone.
        const std::error_code reason = system_reason(db_);
        throw DatabaseError(reason ? reason.message()
                                   : std::string("cannot prepare: ") + sqlite3_errmsg(db_) +
                                         " [" + sql + "]",
                            reason);
    }
    auto& slot = cache_[sql];
    slot = std::make_unique<Statement>(db_, stmt);
    slot->owner_ = this;
    slot->tables_ = std::move(authorized_);
    return *slot;
}

void Database::tables_written(const TableUse& tables) {
    if (tables.layout) forget_kept_rows();
    if (!tables.writes.empty()) table_clock_.changed(tables.writes);
}

std::vector<DbRow> Database::collect(Statement& s) {
    std::vector<DbRow> rows;
    std::vector<std::string> names;
    while (s.step()) {
        if (names.empty()) {
            int n = s.column_count();
            names.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) names.push_back(s.column_name(i));
        }
        DbRow r;
        r.names = names;
        int n = s.column_count();
        r.values.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) r.values.push_back(s.column_value(i));
        rows.push_back(std::move(r));
    }
    s.reset();
    return rows;
}

std::optional<DbRow> Database::first(Statement& s) {
    if (!s.step()) return std::nullopt;
    DbRow r;
    int n = s.column_count();
    for (int i = 0; i < n; ++i) {
        r.names.push_back(s.column_name(i));
        r.values.push_back(s.column_value(i));
    }
    s.reset();
    return r;
}

int Database::run_values(const std::string& sql, const std::vector<DbValue>& args) {
    Statement& s = prepare(sql);
    for (std::size_t i = 0; i < args.size(); ++i) s.bind_value(static_cast<int>(i) + 1, args[i]);
    while (s.step()) {}
    s.reset();
    return changes();
}

namespace {

// A statement and its values as one text: the key of the rows kept for them.
std::string kept_key(const std::string& sql, const std::vector<DbValue>& args) {
    std::string key = sql;
    for (const DbValue& v : args) {
        key += '\0';
        key += static_cast<char>('0' + v.index());
        if (auto s = std::get_if<std::string>(&v)) key += *s;
        else if (auto i = std::get_if<std::int64_t>(&v)) key += std::to_string(*i);
        else if (auto d = std::get_if<double>(&v)) key += std::to_string(*d);
    }
    return key;
}

// Kept rows beyond this many queries are dropped all together; a session
// repeats far fewer.
constexpr std::size_t kKeptQueries = 4096;

}  // namespace

const std::vector<DbRow>& Database::query_kept_values(const std::string& sql,
                                                      const std::vector<DbValue>& args) {
    if (kept_rows_.size() >= kKeptQueries) kept_rows_.clear();
    std::string key = kept_key(sql, args);
    auto it = kept_rows_.find(key);
    if (it != kept_rows_.end() &&
        table_clock_.unchanged_since(it->second.tables, it->second.read_at))
        return it->second.rows;
    Statement& s = prepare(sql);
    for (std::size_t i = 0; i < args.size(); ++i) s.bind_value(static_cast<int>(i) + 1, args[i]);
    KeptRows kept{collect(s), s.tables_.reads, table_clock_.now()};
    if (it != kept_rows_.end()) {
        it->second = std::move(kept);
        return it->second.rows;
    }
    return kept_rows_.emplace(std::move(key), std::move(kept)).first->second.rows;
}

void Database::forget_kept_rows() { kept_rows_.clear(); }

std::vector<std::string> Database::table_columns(std::string_view table) {
    std::vector<std::string> cols;
    for (const DbRow& r : table_info(table)) cols.push_back(r.text(std::size_t{0}));
    return cols;
}

const std::vector<DbRow>& Database::table_info(std::string_view table) {
    // Asking SQLite for the schema's version would open a read of the
    // database each time, which cost more than the lookup saves.
    if (schema_changes_ != table_info_at_) {
        table_info_.clear();
        table_info_at_ = schema_changes_;
    }
    std::string key(table);
    if (auto it = table_info_.find(key); it != table_info_.end()) return it->second;
    auto rows = query("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid", table);
    return table_info_.emplace(std::move(key), std::move(rows)).first->second;
}

int Database::changes() const { return sqlite3_changes(db_); }

std::int64_t Database::total_changes() const { return sqlite3_total_changes64(db_); }

bool Database::like_pattern_fits(std::string_view pattern) const {
    const int limit = sqlite3_limit(db_, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    return pattern.size() <= static_cast<std::size_t>(limit);
}

namespace {

std::string savepoint_name(int level) { return "level" + std::to_string(level); }

}  // namespace

// Every statement runs in a transaction and its handlers in a savepoint:
// these are prepared once, like any other statement, not parsed each time.
int Database::begin() {
    run(depth_ == 0 ? std::string("BEGIN") : "SAVEPOINT " + savepoint_name(depth_ + 1));
    return ++depth_;
}

void Database::commit(int level) {
    assert(level == depth_);
    if (level != depth_ || depth_ == 0) return;
    run(depth_ == 1 ? std::string("COMMIT") : "RELEASE " + savepoint_name(depth_));
    --depth_;
}

void Database::note_failed_rollback(std::string reason) {
    if (!failed_rollback_.empty()) failed_rollback_ += "; ";
    failed_rollback_ += reason;
}

std::filesystem::path Database::file() const {
    const char* name = sqlite3_db_filename(db_, "main");
    return name ? std::filesystem::path(name) : std::filesystem::path();
}

std::string Database::take_failed_rollback() { return std::exchange(failed_rollback_, {}); }

void Database::rollback(int level) {
    assert(level == depth_);
    if (level != depth_ || depth_ == 0) return;
    // Whatever happens, this level is over; rows read inside it may be gone
    // with it.
    const int ended = depth_--;
    forget_kept_rows();
    // Some failures (a write or flush that the disk failed, a trigger's
    // RAISE(ROLLBACK)) make the engine roll the whole transaction back
    // itself: nothing is left to undo.
    if (sqlite3_get_autocommit(db_)) return;
    if (ended == 1) {
        exec_script("ROLLBACK");
        return;
    }
    exec_script("ROLLBACK TO " + savepoint_name(ended) + "; RELEASE " + savepoint_name(ended));
}

}  // namespace trallis
