#include "fuzz_support.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <variant>

#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "store/config_text.h"

namespace trallis::fuzz {

namespace fs = std::filesystem;

test::TestProgram& program() {
    // An object rather than a pointer: its folder (a copy of the whole
    // program) is removed when the process ends, as each run makes one.
    static test::TestProgram p;
    static const bool opened = open_simulator(p.sim()).empty();
    require(opened, "the opening failed");
    return p;
}

void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

namespace {

// Folds values into one hash, in order. The bytes are hashed by the standard
// library, which the fuzzers do not instrument: a loop of our own over every
// byte would be traced at each step.
class Digest {
public:
    void add(std::uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2); }
    void add(std::string_view bytes) {
        add(std::hash<std::string_view>{}(bytes));
        add(bytes.size());
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0;
};

// The SELECT of every row of each table, in name order: of every table, or
// of all but the grammar's.
std::vector<std::string> table_selects(Database& db, bool grammar_too) {
    std::vector<std::string> selects;
    const std::string tables = "SELECT name FROM sqlite_master WHERE type = 'table'" +
                               std::string(grammar_too ? "" : " AND name NOT LIKE 'commands%'") +
                               " ORDER BY name";
    // Table names come from the schema, never from an input.
    for (const DbRow& t : db.query(tables))
        selects.push_back("SELECT * FROM \"" + t.text(std::size_t{0}) + "\" ORDER BY rowid");
    return selects;
}

void add_value(Digest& digest, const Statement& s, int c) {
    const int type = s.column_type(c);
    digest.add(static_cast<std::uint64_t>(type));
    if (type == SQLITE_INTEGER) {
        digest.add(static_cast<std::uint64_t>(s.column_int(c)));
    } else if (type == SQLITE_FLOAT) {
        const double d = std::get<double>(s.column_value(c));
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        digest.add(bits);
    } else if (type != SQLITE_NULL) {
        digest.add(s.column_bytes(c));
    }
}

std::uint64_t read_digest(Database& db, const std::vector<std::string>& selects) {
    Digest digest;
    // One read of the database for all tables rather than one per table.
    Transaction reading(db);
    for (const std::string& select : selects) {
        Statement& s = db.prepare(select);
        std::uint64_t rows = 0;
        for (; s.step(); ++rows)
            for (int c = 0, n = s.column_count(); c < n; ++c) add_value(digest, s, c);
        s.reset();
        digest.add(rows);
    }
    // Nothing was written; a commit (unlike a rollback) keeps the rows that
    // the connection remembers for its lookups.
    reading.commit();
    return digest.value();
}

// Every row written through the connection, rolled back or not, counts in
// its total of changes, and every change of a table's layout in the schema
// version: while neither has moved, no table has changed, and the digest
// read last still holds. Most refused inputs write nothing, so most inputs
// read no table at all.
std::uint64_t table_digest(Database& db, bool grammar_too) {
    struct Kept {
        std::int64_t changes = -1;
        std::int64_t schema = -1;
        std::vector<std::string> selects;
        std::uint64_t digest = 0;
    };
    static Kept kept[2];
    Kept& k = kept[grammar_too ? 1 : 0];
    const std::int64_t schema = db.query_one("PRAGMA schema_version")->integer(std::size_t{0});
    if (k.schema != schema) {
        k.selects = table_selects(db, grammar_too);
        k.changes = -1;
        k.schema = schema;
    }
    if (k.changes != db.total_changes()) {
        k.digest = read_digest(db, k.selects);
        k.changes = db.total_changes();
    }
    return k.digest;
}

}  // namespace

std::uint64_t table_digest(Database& db) { return table_digest(db, true); }

std::uint64_t network_digest(Simulation& sim) {
    Digest digest;
    digest.add(table_digest(sim.db, false));
    for (const char* f : {kCommittedText, kCandidateText, kScratchText}) digest.add(read_text(sim.file(f)));
    return digest.value();
}

std::string working_texts(const fs::path& folder) {
    std::string out;
    for (const char* name : {kCommittedText, kCandidateText, kScratchText}) {
        std::error_code ec;
        out += std::string(name) + (fs::exists(folder / name, ec) ? ":\n" + read_text(folder / name)
                                                                   : std::string(" missing\n"));
    }
    return out;
}

void write_input(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "the input file is written");
}

bool blocks_pair(std::string_view text) {
    long depth = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const LineKind kind = line_kind(line);
        if (kind == LineKind::block) ++depth;
        if (kind == LineKind::end && --depth < 0) return false;
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return depth == 0;
}

}  // namespace trallis::fuzz
