/*
 * Builds and strips the "<set-stamp ID>" line that opens each file of one saved set, and compares
 * two stamps. set_stamp_line wraps an id in the two markers, take_set_stamp removes a matching
 * first line and returns the text between them, and same_set is plain equality, so two unstamped
 * files also count as one set.
 */
#include "store/set_stamp.h"

#include <string_view>

namespace trallis {

namespace {

constexpr std::string_view kOpen = "<set-stamp ";
constexpr std::string_view kClose = ">";

}  // namespace

std::string set_stamp_line(const std::string& id) {
    return std::string(kOpen) + id + std::string(kClose);
}

std::optional<std::string> take_set_stamp(std::vector<std::string>& lines) {
    if (lines.empty()) return std::nullopt;
    const std::string& first = lines.front();
    // A line of only the two markers, "<set-stamp >", has no id and stays as an ordinary line; any
    // other text between them, blanks included, is the id.
    if (first.size() <= kOpen.size() + kClose.size() || first.rfind(kOpen, 0) != 0 ||
        first.compare(first.size() - kClose.size(), kClose.size(), kClose) != 0)
        return std::nullopt;
    std::string id = first.substr(kOpen.size(), first.size() - kOpen.size() - kClose.size());
    lines.erase(lines.begin());
    return id;
}

bool same_set(const std::optional<std::string>& text_stamp,
              const std::optional<std::string>& dump_stamp) {
    return text_stamp == dump_stamp;
}

}  // namespace trallis
