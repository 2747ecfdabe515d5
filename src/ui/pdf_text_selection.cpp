#include "ui/pdf_text_selection.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace trallis::ui {

namespace {

// How many characters on each side of a caret are read to find its word.
constexpr int kWordReach = 128;

bool is_word_character(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

int caret_at(QPdfDocument& document, int page, QPointF point) {
    if (page < 0 || page >= document.pageCount()) return -1;
    // The document gives the text between two points, and its end is the
    // caret nearest the second point. From the page's first character, that
    // end is the caret at `point`.
    const QPdfSelection first = document.getSelectionAtIndex(page, 0, 1);
    if (first.bounds().isEmpty()) return -1;
    const QRectF first_box = first.boundingRectangle();
    const QPdfSelection run = document.getSelection(page, first_box.center(), point);
    if (run.isValid() && run.startIndex() == 0 && run.endIndex() > 0) return run.endIndex();
    // No run: the point is on the first character itself, or near no text.
    if (!first_box.contains(point)) return -1;
    return point.x() < first_box.center().x() ? 0 : 1;
}

std::pair<int, int> word_around(const QString& text, int caret) {
    const int size = static_cast<int>(text.size());
    for (const int at : {caret, caret - 1}) {
        if (at < 0 || at >= size || !is_word_character(text[at])) continue;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(at + 1);
        int start = static_cast<int>(finder.toPreviousBoundary());
        finder.setPosition(at);
        int end = static_cast<int>(finder.toNextBoundary());
        if (start < 0) start = 0;
        if (end < 0) end = size;
        return {start, end};
    }
    return {caret, caret};
}

std::pair<int, int> word_at(QPdfDocument& document, int page, QPointF point) {
    const int caret = caret_at(document, page, point);
    if (caret < 0) return {0, 0};
    const int from = std::max(0, caret - kWordReach);
    const QString around = document.getSelectionAtIndex(page, from, 2 * kWordReach).text();
    const auto [start, end] = word_around(around, caret - from);
    return {from + start, from + end};
}

QString clipboard_text(QString selected) {
    selected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    selected.replace(u'\r', u'\n');
    return selected;
}

}  // namespace trallis::ui
