/*
 * Gives each table name a small id and stamps ids with a counter that moves on every change. A
 * caller keeps now() with rows it read, then asks unchanged_since with those rows' tables.
 */
#include "platform/table_clock.h"

#include <algorithm>

#include "platform/text_util.h"

namespace trallis {

int TableClock::id(std::string_view table) {
    // A new name takes the next id, the size of changed_at_, and its slot starts at 0. "Foo" and
    // "foo" share one id.
    const auto [it, added] = ids_.try_emplace(to_lower(table), static_cast<int>(changed_at_.size()));
    if (added) changed_at_.push_back(0);
    return it->second;
}

void TableClock::add(std::vector<int>& ids, std::string_view table) {
    const int t = id(table);
    if (std::find(ids.begin(), ids.end(), t) == ids.end()) ids.push_back(t);
}

void TableClock::changed(const std::vector<int>& tables) {
    ++now_;
    for (int t : tables) changed_at_[static_cast<std::size_t>(t)] = now_;
}

bool TableClock::unchanged_since(const std::vector<int>& tables, std::uint64_t at) const {
    // With no tables known, a change to any table after `at` fails it.
    if (tables.empty()) return now_ == at;
    return std::all_of(tables.begin(), tables.end(),
                       [&](int t) { return changed_at_[static_cast<std::size_t>(t)] <= at; });
}

}  // namespace trallis
