#include "completion/trim_spaces.h"

#include "platform/text_util.h"

namespace trallis {

namespace {
// The first piece as it stands, then every non-empty piece after one blank.
std::string join_pieces(const std::string& text, char sep) {
    const auto pieces = split(text, sep);
    std::string out(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (!pieces[i].empty()) {
            out += ' ';
            out.append(pieces[i]);
        }
    return out;
}
}  // namespace

std::string Trim_spaces(const std::string& query) {
    if (query.empty()) return {};
    const std::string tabs_done = join_pieces(query, '\t');
    if (tabs_done.empty()) return {};
    return join_pieces(tabs_done, ' ');
}

}  // namespace trallis
