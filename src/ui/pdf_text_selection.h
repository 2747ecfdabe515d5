// Picking text out of a page of a PDF document, as a reader does with the
// mouse. A caret is a place between two characters of the page's text,
// counted as the document counts them (0 before the first character).
// Places on a page are in points from its top-left corner.
//
// Every question put to the document reads the page's text anew, which
// takes a while on a long page: a drag asks one question per move.
#pragma once

#include <QPdfSelection>
#include <QPointF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QPdfDocument;

namespace trallis::ui {

// The caret nearest `point`: before the character under it, or after it
// when the point is in its right half. -1 when no text is near the point.
[[nodiscard]] int caret_at(QPdfDocument& document, int page, QPointF point);

// `point` when text is near it; else the nearest place along its line,
// within about a page margin's width, that has text near it: pressed in
// the margin left of a line, a drag begins at the line's start. None when
// the line holds no text there.
[[nodiscard]] std::optional<QPointF> text_point_near(QPdfDocument& document, int page,
                                                     QPointF point);

// The text between two places of a page, whichever comes first in reading
// order: the character under the later place is taken when the place is in
// its right half. None when either place is away from text or they fall on
// one character.
[[nodiscard]] std::optional<QPdfSelection> text_between(QPdfDocument& document, int page,
                                                        QPointF from, QPointF to);

// The lines of a page's text, top to bottom: each the box, in points, that
// the characters of one line take together. Empty for a page without text.
[[nodiscard]] std::vector<QRectF> text_lines(QPdfDocument& document, int page);

// Where a drag's moving end meets the text, as a text view takes it: on the
// line whose band holds the point's height (each line's band reaches halfway
// to the lines beside it, the first's and the last's beyond the text, so a
// point beside the text takes the nearest line by height), at the point's
// place along that line, or just inside the line's start or end when the
// point is before or past it. The point itself when there are no lines.
[[nodiscard]] QPointF snapped_to_line(const std::vector<QRectF>& lines, QPointF point);

// The word of `text` at `caret`: the word that holds the character after
// the caret, else the one that holds the character before it. As [start,
// end) offsets in `text`; start == end when the caret touches no word.
[[nodiscard]] std::pair<int, int> word_around(const QString& text, int caret);

// The word at `point`; none when no word is there.
[[nodiscard]] std::optional<QPdfSelection> word_at(QPdfDocument& document, int page, QPointF point);

// Selected text as the clipboard takes it: lines end in a line feed.
[[nodiscard]] QString clipboard_text(QString selected);

}  // namespace trallis::ui
