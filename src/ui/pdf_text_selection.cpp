#include "ui/pdf_text_selection.h"

#include <QPdfDocument>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace trallis::ui {

namespace {

// How many characters on each side of a caret are read to find its word.
constexpr int kWordReach = 128;
// The document finds a character up to 16 points away from a place; a
// search along a line steps by that much, as far as a page's margin.
constexpr double kLineStep = 16;
constexpr double kLineReach = 96;
// Two places less than this apart in height are on one line.
constexpr double kSameLine = 4;
// How far inside a line's ends a place snapped to them lies.
constexpr double kInset = 0.5;

bool is_word_character(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool comes_first(QPointF a, QPointF b) {
    if (std::abs(a.y() - b.y()) >= kSameLine) return a.y() < b.y();
    return a.x() <= b.x();
}

std::optional<QPdfSelection> usable(QPdfSelection selection) {
    // A place away from text makes the document answer with a selection
    // that starts before the page's first character.
    if (!selection.isValid() || selection.startIndex() < 0 ||
        selection.endIndex() <= selection.startIndex() || selection.text().isEmpty())
        return std::nullopt;
    return selection;
}

}  // namespace

int caret_at(QPdfDocument& document, int page, QPointF point) {
    if (page < 0 || page >= document.pageCount()) return -1;
    // The document gives the text between two places, and its end is the
    // caret nearest the second place. From the page's first character,
    // that end is the caret at `point`.
    const QPdfSelection first = document.getSelectionAtIndex(page, 0, 1);
    if (first.bounds().isEmpty()) return -1;
    const QRectF first_box = first.boundingRectangle();
    const QPdfSelection run = document.getSelection(page, first_box.center(), point);
    if (run.isValid() && run.startIndex() == 0 && run.endIndex() > 0) return run.endIndex();
    // No run: the place is on the first character itself, or near no text.
    if (!first_box.contains(point)) return -1;
    return point.x() < first_box.center().x() ? 0 : 1;
}

std::optional<QPointF> text_point_near(QPdfDocument& document, int page, QPointF point) {
    if (caret_at(document, page, point) >= 0) return point;
    if (page < 0 || page >= document.pageCount()) return std::nullopt;
    const double width = document.pagePointSize(page).width();
    // Outward from the place, nearer places first, on both sides.
    for (double reach = kLineStep; reach <= kLineReach; reach += kLineStep) {
        for (const double x : {point.x() + reach, point.x() - reach}) {
            if (x < 0 || x > width) continue;
            const QPointF on_line(x, point.y());
            if (caret_at(document, page, on_line) >= 0) return on_line;
        }
    }
    return std::nullopt;
}

std::optional<QPdfSelection> text_between(QPdfDocument& document, int page, QPointF from,
                                          QPointF to) {
    if (page < 0 || page >= document.pageCount()) return std::nullopt;
    if (!comes_first(from, to)) std::swap(from, to);
    return usable(document.getSelection(page, from, to));
}

std::vector<QRectF> text_lines(QPdfDocument& document, int page) {
    if (page < 0 || page >= document.pageCount()) return {};
    std::vector<QRectF> boxes;
    for (const QPolygonF& area : document.getAllText(page).bounds())
        if (!area.boundingRect().isEmpty()) boxes.push_back(area.boundingRect());
    std::sort(boxes.begin(), boxes.end(),
              [](const QRectF& a, const QRectF& b) { return a.center().y() < b.center().y(); });
    // Boxes that share most of their height are pieces of one line.
    std::vector<QRectF> lines;
    for (const QRectF& box : boxes) {
        if (!lines.empty()) {
            QRectF& line = lines.back();
            const double shared =
                std::min(line.bottom(), box.bottom()) - std::max(line.top(), box.top());
            if (shared > std::min(line.height(), box.height()) / 2) {
                line = line.united(box);
                continue;
            }
        }
        lines.push_back(box);
    }
    return lines;
}

QPointF snapped_to_line(const std::vector<QRectF>& lines, QPointF point) {
    if (lines.empty()) return point;
    std::size_t i = 0;
    while (i + 1 < lines.size() && point.y() >= (lines[i].bottom() + lines[i + 1].top()) / 2) ++i;
    const QRectF& line = lines[i];
    // Just inside the first character's left half, or the last one's right
    // half: the caret before the line's first character or after its last.
    const double inset = std::min(kInset, line.width() / 4);
    return {std::clamp(point.x(), line.left() + inset, line.right() - inset), line.center().y()};
}

std::pair<int, int> word_around(const QString& text, int caret) {
    const int size = static_cast<int>(text.size());
    for (const int at : {caret, caret - 1}) {
        if (at < 0 || at >= size || !is_word_character(text[at])) continue;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(at + 1);
        const auto start = finder.toPreviousBoundary();
        finder.setPosition(at);
        const auto end = finder.toNextBoundary();
        return {start < 0 ? 0 : static_cast<int>(start), end < 0 ? size : static_cast<int>(end)};
    }
    return {caret, caret};
}

std::optional<QPdfSelection> word_at(QPdfDocument& document, int page, QPointF point) {
    const int caret = caret_at(document, page, point);
    if (caret < 0) return std::nullopt;
    const int from = std::max(0, caret - kWordReach);
    const QString around = document.getSelectionAtIndex(page, from, 2 * kWordReach).text();
    const auto [start, end] = word_around(around, caret - from);
    if (start == end) return std::nullopt;
    return usable(document.getSelectionAtIndex(page, from + start, end - start));
}

QString clipboard_text(QString selected) {
    selected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    selected.replace(u'\r', u'\n');
    return selected;
}

}  // namespace trallis::ui
