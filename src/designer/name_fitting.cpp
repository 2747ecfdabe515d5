#include "designer/name_fitting.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <optional>
#include <set>

#include "platform/text_util.h"

namespace trallis::designer {

namespace {

using Width = std::function<double(std::string_view)>;

// The number of digits `name` ends in.
std::size_t number_length(std::string_view name) {
    std::size_t n = 0;
    while (n < name.size() && name[name.size() - 1 - n] >= '0' && name[name.size() - 1 - n] <= '9')
        ++n;
    return n;
}

// `name` cut to its beginning of `keep` characters, "..", and its last
// `tail` characters.
std::string cut_form(std::string_view name, std::size_t keep, std::size_t tail) {
    return std::string(name.substr(0, keep)) + std::string(kNameCut) +
           std::string(name.substr(name.size() - tail));
}

// The largest n up to `most` for which `fits(n)` holds, where it holds for
// every number below one it holds for; none when it does not hold for 0.
std::optional<std::size_t> largest(std::size_t most, const std::function<bool(std::size_t)>& fits) {
    if (!fits(0)) return std::nullopt;
    std::size_t low = 0, high = most;  // fits(low) holds, nothing above high does
    while (low < high) {
        const std::size_t mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// `name` cut keeping its last `tail` characters (fewer than it has) and the
// longest beginning that fits `room`; none when ".." and that end alone do
// not fit.
std::optional<std::string> cut_to(std::string_view name, std::size_t tail, double room,
                                  const Width& width) {
    assert(tail < name.size());
    const auto keep = largest(name.size() - 1 - tail, [&](std::size_t k) {
        return width(cut_form(name, k, tail)) <= room;
    });
    if (!keep) return std::nullopt;
    return cut_form(name, *keep, tail);
}

// The longest end (short of the whole name) that `room` holds after "..".
std::size_t longest_end(std::string_view name, double room, const Width& width) {
    if (name.empty()) return 0;
    return largest(name.size() - 1,
                   [&](std::size_t t) { return width(cut_form(name, 0, t)) <= room; })
        .value_or(0);
}

// The indexes of the names that read alike (letter case aside), by twos or
// more.
std::vector<std::vector<std::size_t>> alike(const std::vector<std::string>& printed) {
    std::map<std::string, std::vector<std::size_t>> reading;
    for (std::size_t i = 0; i < printed.size(); ++i) reading[to_lower(printed[i])].push_back(i);
    std::vector<std::vector<std::size_t>> groups;
    for (auto& [read, same] : reading)
        if (same.size() > 1) groups.push_back(std::move(same));
    return groups;
}

}  // namespace

std::vector<std::string> fitted_names(const std::vector<std::string>& names,
                                      const std::vector<double>& rooms, const Width& width) {
    assert(names.size() == rooms.size());
    const std::size_t n = names.size();
    std::vector<std::string> printed(n), first_cut(n);
    std::vector<bool> cut(n, false);
    // The end each cut name keeps (none at first), and the longest its room
    // holds.
    std::vector<std::size_t> tail(n, 0), most(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        cut[i] = width(names[i]) > rooms[i];
        if (!cut[i]) {
            printed[i] = names[i];
            continue;
        }
        first_cut[i] = printed[i] = cut_to(names[i], 0, rooms[i], width).value_or("");
        most[i] = longest_end(names[i], rooms[i], width);
    }
    // Cut names that read as another name keep more of their ends, their
    // numbers first, as far as their rooms hold them; each round lengthens
    // an end, so the rounds end.
    for (bool grown = true; grown;) {
        grown = false;
        for (const std::vector<std::size_t>& same : alike(printed))
            for (const std::size_t i : same) {
                if (!cut[i]) continue;
                const std::size_t next =
                    std::min(most[i], tail[i] == 0
                                          ? std::max<std::size_t>(1, number_length(names[i]))
                                          : tail[i] + 1);
                if (next <= tail[i]) continue;
                tail[i] = next;
                printed[i] = *cut_to(names[i], next, rooms[i], width);
                grown = true;
            }
    }
    // Those that still read alike go back to their first cuts where these
    // read as no other name.
    for (const std::vector<std::size_t>& same : alike(printed)) {
        std::set<std::string> others;
        for (std::size_t i = 0; i < n; ++i)
            if (!cut[i] || std::find(same.begin(), same.end(), i) == same.end())
                others.insert(to_lower(printed[i]));
        const bool apart = std::none_of(same.begin(), same.end(), [&](std::size_t i) {
            return cut[i] && others.count(to_lower(first_cut[i])) > 0;
        });
        if (!apart) continue;
        for (const std::size_t i : same)
            if (cut[i]) printed[i] = first_cut[i];
    }
    return printed;
}

}  // namespace trallis::designer
