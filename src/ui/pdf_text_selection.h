// Picking text out of a page of a PDF document, as a reader does with the
// mouse. A caret is a place between two characters of the page's text,
// counted as the document counts them (0 before the first character); a
// selection runs from one caret to another on one page.
#pragma once

#include <QPointF>
#include <QString>
#include <utility>

class QPdfDocument;

namespace trallis::ui {

// The caret nearest `point` (in points from the page's top-left corner):
// before the character under it, or after it when the point is in its right
// half. -1 when no text of the page is near the point.
[[nodiscard]] int caret_at(QPdfDocument& document, int page, QPointF point);

// The word of `text` at `caret`: the word that holds the character after
// the caret, else the one that holds the character before it. As [start,
// end) offsets in `text`; start == end when the caret touches no word.
[[nodiscard]] std::pair<int, int> word_around(const QString& text, int caret);

// The carets around the word at `point` of the page; equal when there is
// none.
[[nodiscard]] std::pair<int, int> word_at(QPdfDocument& document, int page, QPointF point);

// Selected text as the clipboard takes it: lines end in a line feed.
[[nodiscard]] QString clipboard_text(QString selected);

}  // namespace trallis::ui
