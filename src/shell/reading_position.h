// Where a reader is in a document shown as a column of pages, top to
// bottom, every page scaled to the same width (a PDF view fitted to its
// width). A position is the page at the top of the view and how far down
// that page the view begins; kept across a change of the view's size, it
// brings the reader back to the same place although every page has grown
// or shrunk.
#pragma once

#include <vector>

namespace trallis::shell {

struct ReadingPosition {
    int page = 0;
    double fraction = 0;  // of the page's height, 0 at its top edge
    friend bool operator==(const ReadingPosition&, const ReadingPosition&) = default;
};

// The column as the view lays it out, in pixels.
struct PageColumn {
    std::vector<double> aspects;  // height / width of each page, in order
    int document_height = 0;      // margins, pages and the gaps between them
    int margin_top = 0;
    int margin_bottom = 0;
    int spacing = 0;  // gap between two pages
};

// The position shown when the view's top edge is `scroll` pixels below the
// column's top. Above the first page it is page 0's top; in the gap after a
// page, that page's bottom. An empty column gives page 0.
[[nodiscard]] ReadingPosition reading_position_at(const PageColumn& column, int scroll);

// How far to scroll so that the view's top edge shows `position`, rounded
// to a pixel; a page beyond the column is taken as its last.
[[nodiscard]] int scroll_for(const PageColumn& column, const ReadingPosition& position);

}  // namespace trallis::shell
