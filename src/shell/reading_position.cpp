#include "shell/reading_position.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace trallis::shell {

namespace {

struct Span {
    double top = 0;
    double height = 0;
};

// Each page's place in the column. The pages share one width, so each
// page's height is that width times its aspect; the width follows from the
// document height less the margins and the gaps.
std::vector<Span> page_spans(const PageColumn& column) {
    const std::size_t n = column.aspects.size();
    std::vector<Span> spans;
    if (n == 0) return spans;
    const double aspect_sum = std::accumulate(column.aspects.begin(), column.aspects.end(), 0.0);
    const double pages_height = column.document_height - column.margin_top - column.margin_bottom -
                                static_cast<double>(n - 1) * column.spacing;
    if (aspect_sum <= 0 || pages_height <= 0) return spans;
    const double width = pages_height / aspect_sum;
    double top = column.margin_top;
    spans.reserve(n);
    for (const double aspect : column.aspects) {
        spans.push_back({top, width * aspect});
        top += width * aspect + column.spacing;
    }
    return spans;
}

}  // namespace

ReadingPosition reading_position_at(const PageColumn& column, int scroll) {
    const std::vector<Span> spans = page_spans(column);
    if (spans.empty()) return {};
    std::size_t page = 0;
    // The page whose span, with the gap after it, holds the top edge.
    while (page + 1 < spans.size() && scroll >= spans[page + 1].top) ++page;
    const Span& s = spans[page];
    assert(s.height > 0);
    const double fraction = std::clamp((scroll - s.top) / s.height, 0.0, 1.0);
    return {static_cast<int>(page), fraction};
}

int scroll_for(const PageColumn& column, const ReadingPosition& position) {
    const std::vector<Span> spans = page_spans(column);
    if (spans.empty()) return 0;
    const auto last = static_cast<int>(spans.size()) - 1;
    const Span& s = spans[static_cast<std::size_t>(std::clamp(position.page, 0, last))];
    return static_cast<int>(std::lround(s.top + position.fraction * s.height));
}

}  // namespace trallis::shell
