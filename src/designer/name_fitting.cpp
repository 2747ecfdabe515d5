#include "designer/name_fitting.h"

#include <cassert>
#include <map>

#include "platform/text_util.h"

namespace trallis::designer {

namespace {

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

// `name` cut keeping its last `tail` characters and the longest beginning
// (of at least `least` characters) that fits `room`; the whole name when
// nothing is left to cut.
std::string cut_to(std::string_view name, std::size_t tail, std::size_t least, double room,
                   const std::function<double(std::string_view)>& width) {
    if (tail + least >= name.size()) return std::string(name);
    std::size_t keep = name.size() - tail - 1;
    while (keep > least && width(cut_form(name, keep, tail)) > room) --keep;
    return cut_form(name, keep, tail);
}

}  // namespace

std::vector<std::string> fitted_names(const std::vector<std::string>& names,
                                      const std::vector<double>& rooms,
                                      const std::function<double(std::string_view)>& width) {
    assert(names.size() == rooms.size());
    std::vector<std::string> printed(names.size());
    // The end each cut name keeps: none at first.
    std::vector<std::size_t> tail(names.size(), 0);
    std::vector<bool> cut(names.size(), false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        cut[i] = width(names[i]) > rooms[i];
        printed[i] = cut[i] ? cut_to(names[i], 0, 1, rooms[i], width) : names[i];
    }
    // Cut names that read as another name keep more of their ends, their
    // numbers first, until none does; each round lengthens an end, so the
    // rounds end.
    for (bool again = true; again;) {
        again = false;
        std::map<std::string, std::vector<std::size_t>> reading;
        for (std::size_t i = 0; i < names.size(); ++i) reading[to_lower(printed[i])].push_back(i);
        for (const auto& [read, same] : reading) {
            if (same.size() < 2) continue;
            for (const std::size_t i : same) {
                if (!cut[i]) continue;
                tail[i] =
                    tail[i] == 0 ? std::max<std::size_t>(1, number_length(names[i])) : tail[i] + 1;
                printed[i] = cut_to(names[i], tail[i], 0, rooms[i], width);
                cut[i] = printed[i] != names[i];
                again = true;
            }
        }
    }
    return printed;
}

}  // namespace trallis::designer
