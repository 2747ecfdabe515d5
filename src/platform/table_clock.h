// Which tables a statement reads and writes, and when each table of a
// connection last changed: rows read from some tables stay good for as long
// as none of those tables has changed since.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trallis {

// The tables of a statement, by their ids on a TableClock.
struct TableUse {
    std::vector<int> reads;
    std::vector<int> writes;
    bool layout = false;  // creates, alters or drops a table

    [[nodiscard]] bool changes_tables() const { return layout || !writes.empty(); }
    void clear() { *this = TableUse{}; }
};

class TableClock {
public:
    // The id of a table, named without regard to case.
    [[nodiscard]] int id(std::string_view table);
    // Adds the table's id to `ids` unless it is there.
    void add(std::vector<int>& ids, std::string_view table);

    // The time now: it moves on each time tables change.
    [[nodiscard]] std::uint64_t now() const { return now_; }
    // A statement that changes `tables` runs.
    void changed(const std::vector<int>& tables);
    // True when none of `tables` changed after `at`. A statement whose
    // tables are not known (none are given) depends on every table.
    [[nodiscard]] bool unchanged_since(const std::vector<int>& tables, std::uint64_t at) const;

private:
    std::unordered_map<std::string, int> ids_;
    std::vector<std::uint64_t> changed_at_;  // by id
    std::uint64_t now_ = 0;
};

}  // namespace trallis
