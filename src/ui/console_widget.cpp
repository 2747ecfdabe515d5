/*
 * Paints a console view over a text string it does not own. ConsoleRows splits that string into
 * wrapped rows, and the scroll bar's value is the index of the first row in view, each row
 * row_height_ pixels tall inside a kMargin border. Keys, pastes and plain clicks go to callbacks.
 * act_at_caret and the text_replaced/text_appended notifications then read the caret back through
 * caret_of, scroll to it and restart the blink. The selection is the offset pair anchor_/head_,
 * set by mouse presses, double and triple clicks and drags. measure must run before rows or the
 * caret are used, and relayout reruns it when the width or font changes.
 */
#include "ui/console_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "simulation/console_text.h"

namespace trallis::ui {

namespace {

// Room between the frame and the text, as a text box leaves it.
constexpr int kMargin = 4;
// A tab moves to the next multiple of this many pixels, as in a text box.
constexpr double kTabStop = 80;
// How often a drag past the top or bottom edge scrolls a row further.
constexpr int kAutoscrollMs = 50;

// Maps a byte to the character with the same code, 0 to 255, so every byte of the text reads as
// Latin-1. Casting through unsigned char keeps bytes above 127 from turning negative.
QChar latin1(char c) { return QChar(static_cast<unsigned char>(c)); }

// A word, for double-click selection, is a run of letters, digits and underscores, tested on the
// byte's Latin-1 character.
bool word_character(char c) {
    const QChar ch = latin1(c);
    return ch.isLetterOrNumber() || ch == u'_';
}

// Keys that a text box keeps from the window's shortcuts: typing, the keys
// the console answers, copying and selecting. A chord with Alt still reaches
// the buttons' mnemonics.
bool console_shortcut(const QKeyEvent* k) {
    // Shift and keypad are masked out, so a shifted or keypad character still counts as plain
    // typing; Control, Alt or Meta make the key a chord, handled below.
    const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (m == Qt::NoModifier) {
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down: return true;
            // Qt gives printable characters key codes below Key_Escape, so this is true for typing
            // and false for Escape, function keys, PageUp and the like.
            default: return k->key() < Qt::Key_Escape;  // a character
        }
    }
    // Of the chords, only the editing sequences are claimed; any other chord is left for the
    // window's shortcuts.
    return k->matches(QKeySequence::Copy) || k->matches(QKeySequence::SelectAll) ||
           k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut) ||
           k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo);
}

}  // namespace

// Both text_ and rows_ are built from text.str(), so the box reads the model's string in place and
// sees its changes once notified.
ConsoleWidget::ConsoleWidget(const ConsoleText& text, QWidget* parent)
    : QAbstractScrollArea(parent), text_(text.str()), rows_(text.str()) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The families are tried in order, ending with the system fixed font's own family, so a
    // monospaced face is found even where the first two are missing.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier"), f.family()});
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(10);
    f.setBold(false);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute inputMethodEvent would receive no composed characters.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // Rows wrap to the viewport's width (measure takes the wrap width from it), so there is never
    // anything to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The default reads the platform's selection clipboard and returns an empty string where there
    // is none; paste_text then ignores it.
    primary_selection = [] {
        QClipboard* clipboard = QApplication::clipboard();
        return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    };
    // The row height and wrap width have to be known before the scroll range or the caret can be
    // computed.
    measure();
    // The selection starts collapsed at the end of the text; end_selection later moves both ends
    // to caret().
    head_ = anchor_ = text_.size();
}

// ---- the text --------------------------------------------------------------

void ConsoleWidget::text_replaced(std::size_t kept) {
    // Clamped, so an offset past the end, for example after the text shrank, is treated as the
    // end.
    kept = std::min(kept, text_.size());
    rows_.changed_from(kept);
    text_changed(kept);
}

void ConsoleWidget::text_appended() {
    // The rows indexed so far cover the old text, so their length is where the appended part
    // starts. It is read before appended() extends the index.
    const std::size_t kept = std::min(rows_.indexed_length(), text_.size());
    rows_.appended();
    text_changed(kept);
}

void ConsoleWidget::text_changed(std::size_t kept) {
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    // Read before the range changes: with range 0..40 and value 40 the view is at the end, and it
    // is kept at the end after the range grows.
    const bool at_end = top >= bar->maximum();
    const bool had_selection = has_selection();
    update_scroll_range();
    // A selection in the text kept stays where it is (a ping's replies come
    // below it); one that reached into the changed text ends, its offsets
    // meaning nothing there.
    const bool keeps_selection = had_selection && std::max(anchor_, head_) <= kept;
    if (!keeps_selection) end_selection();
    // A view at the end follows the end; one scrolled back stays where the
    // reader put it, as a text box's does. A key brings the caret back.
    if (at_end) scroll_to_caret();
    // Any change shows the caret solid and restarts its blinking.
    restart_blink();
    // Unless the text scrolled or a selection went, only the rows from the
    // changed line down are drawn again (a line may wrap anew from its start).
    if ((had_selection && !keeps_selection) || bar->value() != top)
        return viewport()->update();
    // With the view at row 10 and the changed line starting at row 12, the repaint starts kMargin
    // + 2 × row_height_ down. A line above the view clamps to one row above the top in row_top, so
    // the whole viewport repaints.
    const int from = row_top(rows_.first_row(rows_.line_of(kept)));
    viewport()->update(QRect(0, from, viewport()->width(), viewport()->height() - from));
}

// Builds the text line by line from the row index, joining lines with LF and dropping CR bytes
// within lines.
QString ConsoleWidget::plain_text() const {
    QString out;
    out.reserve(static_cast<qsizetype>(text_.size()));
    for (std::size_t line = 0; line < rows_.line_count(); ++line) {
        if (line > 0) out += u'\n';
        for (std::size_t i = rows_.line_begin(line); i < rows_.line_end(line); ++i)
            if (text_[i] != '\r') out += latin1(text_[i]);
    }
    return out;
}

QString ConsoleWidget::selected_text() const {
    // Both ends are clamped to the text's length, so a selection left past a shrunk text yields a
    // shorter or empty string.
    const std::size_t from = std::min({anchor_, head_, text_.size()});
    const std::size_t to = std::min(std::max(anchor_, head_), text_.size());
    QString out = QString::fromLatin1(text_.data() + from, static_cast<qsizetype>(to - from));
    // CR bytes are dropped, so CRLF breaks copy as LF.
    out.remove(u'\r');
    return out;
}

void ConsoleWidget::copy() const {
    if (has_selection()) QApplication::clipboard()->setText(selected_text());
}

std::size_t ConsoleWidget::caret() const {
    // Without caret_of the caret sits at the end; a model caret beyond the text is clamped to its
    // length.
    return caret_of ? std::min(caret_of(), text_.size()) : text_.size();
}

void ConsoleWidget::select_all() { set_selection(0, text_.size()); }

void ConsoleWidget::end_selection() { anchor_ = head_ = caret(); }

void ConsoleWidget::paste(QClipboard::Mode mode) {
    // A middle click goes through primary_selection, so a replaced callback decides what is
    // pasted.
    if (mode == QClipboard::Selection) {
        if (primary_selection) paste_text(primary_selection());
        return;
    }
    paste_text(QApplication::clipboard()->text(mode));
}

void ConsoleWidget::paste_text(const QString& pasted) {
    // An empty paste, or no on_paste handler, does nothing, and the selection stays.
    if (pasted.isEmpty() || !on_paste) return;
    act_at_caret([&] { on_paste(pasted); });
}

void ConsoleWidget::act_at_caret(const std::function<void()>& action) {
    // The old caret rectangle is taken before the action, so its place can be repainted once the
    // caret has moved.
    const QRect before = caret_rect();
    // A selection may span any rows, so erasing it repaints the whole viewport.
    if (has_selection()) viewport()->update();
    end_selection();
    action();
    // The caret may have moved without the text changing (an arrow key).
    if (!has_selection()) end_selection();
    viewport()->update(before);
    scroll_to_caret();
    restart_blink();
}

void ConsoleWidget::set_selection(std::size_t anchor, std::size_t head) {
    // Repaints only when a selection is shown before or after; moving a collapsed selection
    // repaints nothing here.
    const bool repaint = has_selection() || anchor != head;
    anchor_ = anchor;
    head_ = head;
    if (repaint) viewport()->update();
}

// ---- rows and scrolling ----------------------------------------------------

void ConsoleWidget::measure() {
    const QFontMetricsF fm(font());
    ConsoleRows::Metrics m;
    // The advances of all 256 byte values are stored once, so ConsoleRows can lay rows out without
    // the font.
    for (int c = 0; c < 256; ++c)
        m.advance[static_cast<std::size_t>(c)] = fm.horizontalAdvance(QChar(c));
    m.tab_stop = kTabStop;
    // The wrap width is the viewport's width less the margin on both sides.
    m.width = viewport()->width() - 2 * kMargin;
    // At least 1, since row_height_ divides in rows_in_view, row_top, paintEvent and offset_at.
    row_height_ = std::max(1, QFontMetrics(font()).lineSpacing());
    ascent_ = QFontMetrics(font()).ascent();
    rows_.set_metrics(m);
    update_scroll_range();
}

void ConsoleWidget::relayout(bool new_font) {
    QScrollBar* bar = verticalScrollBar();
    const bool at_end = bar->value() >= bar->maximum();
    // The top of the view is remembered by line, not by row, because the rows of a line change
    // with the wrap width.
    const std::size_t top_line = rows_.row(static_cast<std::size_t>(bar->value())).line;
    // A full measure runs only for a new font or a changed wrap width; otherwise only the scroll
    // range follows the new height.
    if (new_font || rows_.metrics().width != viewport()->width() - 2 * kMargin)
        measure();
    else
        update_scroll_range();
    bar->setValue(at_end ? bar->maximum() : static_cast<int>(rows_.first_row(top_line)));
}

int ConsoleWidget::rows_in_view() const {
    // The whole rows that fit inside the margins, at least 1, so a tiny viewport still scrolls row
    // by row.
    return std::max(1, (viewport()->height() - 2 * kMargin) / row_height_);
}

void ConsoleWidget::update_scroll_range() {
    const int page = rows_in_view();
    // Capped at INT_MAX because the scroll bar holds an int.
    const std::size_t rows = std::min<std::size_t>(rows_.row_count(), INT_MAX);
    QScrollBar* bar = verticalScrollBar();
    // The maximum puts the last row at the bottom: 100 rows with 25 in view give the range 0..75.
    bar->setRange(0, std::max(0, static_cast<int>(rows) - page));
    bar->setPageStep(page);
    bar->setSingleStep(1);
}

// Pixel top of a row in the viewport. Rows above the view clamp to one row above the top edge, and
// rows far below clamp to INT_MAX/2/row_height_ rows, so the product stays within int.
int ConsoleWidget::row_top(std::size_t row) const {
    const long long from_top =
        static_cast<long long>(row) - static_cast<long long>(verticalScrollBar()->value());
    return kMargin +
           static_cast<int>(std::clamp<long long>(from_top, -1, INT_MAX / 2 / row_height_) *
                            row_height_);
}

void ConsoleWidget::scroll_to_caret() {
    // Scrolls no further than needed: a caret above the view becomes the top row, and one below it
    // becomes the bottom row.
    const int caret_row = static_cast<int>(rows_.row_of(caret()));
    QScrollBar* bar = verticalScrollBar();
    if (caret_row < bar->value())
        bar->setValue(caret_row);
    else if (caret_row >= bar->value() + rows_in_view())
        bar->setValue(caret_row - rows_in_view() + 1);
}

// Rows are drawn from the scroll bar's value rather than shifted, so any scroll repaints the whole
// viewport.
void ConsoleWidget::scrollContentsBy(int, int) { viewport()->update(); }

QRect ConsoleWidget::caret_rect() const {
    const std::size_t at = caret();
    const std::size_t row = rows_.row_of(at);
    // The caret is a 1-pixel bar, one row high, at the x that ConsoleRows gives the offset within
    // its row.
    const double x = rows_.x_of(rows_.row(row), at);
    return QRect(kMargin + static_cast<int>(x), row_top(row), 1, row_height_);
}

void ConsoleWidget::restart_blink() {
    caret_shown_ = true;
    // cursorFlashTime is a full on-and-off cycle, so the timer toggles every half of it. A value
    // of 0 or less means no blinking, and the caret stays shown.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    // Repaints the caret's place so it shows at once.
    viewport()->update(caret_rect());
}

// ---- painting ------------------------------------------------------------------

void ConsoleWidget::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const QRect area = e->rect();
    // The first row touching the dirty area: an area top of 50, margin 4 and row height 15 give
    // 46/15 = 3 rows below the top row in view.
    const std::size_t first =
        static_cast<std::size_t>(verticalScrollBar()->value()) +
        static_cast<std::size_t>(std::max(0, area.top() - kMargin) / row_height_);
    for (std::size_t r = first; r < rows_.row_count(); ++r) {
        const int top = row_top(r);
        // Stops at the first row that starts below the area, so only the dirty rows are painted.
        if (top > area.bottom()) break;
        paint_row(p, r, top);
    }
    // The caret is drawn only with focus and in the shown half of the blink.
    if (hasFocus() && caret_shown_) p.fillRect(caret_rect(), palette().color(QPalette::Text));
}

void ConsoleWidget::paint_row(QPainter& p, std::size_t index, int top) const {
    const ConsoleRows::Row row = rows_.row(index);
    const int baseline = top + ascent_;
    p.setPen(palette().color(QPalette::Text));
    // The whole row is drawn in the text colour first. The band is then filled and the text drawn
    // again in highlight colours, clipped to the band, so a band ending inside a run leaves the
    // rest of the run in normal colour.
    draw_text(p, row, baseline);
    const auto span = selected_span(row);
    if (!span) return;
    const QRectF band(kMargin + span->first, top, span->second - span->first, row_height_);
    p.save();
    p.setClipRect(band);
    p.fillRect(band, palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    draw_text(p, row, baseline);
    p.restore();
}

std::optional<std::pair<double, double>> ConsoleWidget::selected_span(
    const ConsoleRows::Row& row) const {
    if (!has_selection()) return std::nullopt;
    const std::size_t first = std::min(anchor_, head_);
    const std::size_t last = std::max(anchor_, head_);
    const std::size_t from = std::max(first, row.begin);
    // from and to clamp the selection to the row. to is never below from, so a selection ending
    // before the row gives an empty span.
    const std::size_t to = std::max(from, std::min(last, row.end));
    // A selected line break shows as a blank's width after the line.
    const bool line_break =
        first <= row.end && last > row.end && row.end == rows_.line_end(row.line);
    if (from == to && !line_break) return std::nullopt;
    // A selection covering a whole line thus shows one blank's width after the line's text.
    const double blank = line_break ? rows_.metrics().advance[' '] : 0;
    return std::pair{rows_.x_of(row, from), rows_.x_of(row, to) + blank};
}

void ConsoleWidget::draw_text(QPainter& p, const ConsoleRows::Row& row, int baseline) const {
    // Runs of characters between tabs, each where the rows put it.
    QString run;
    double run_x = 0;
    const auto flush = [&] {
        if (!run.isEmpty()) p.drawText(QPointF(kMargin + run_x, baseline), run);
        run.clear();
    };
    // Tabs split the runs: the text after a tab starts at the x that ConsoleRows gives it, so a
    // tab itself is never drawn.
    rows_.for_each_character(row, [&](std::size_t i, double x, double) {
        if (text_[i] == '\t') return flush();
        if (run.isEmpty()) run_x = x;
        run += latin1(text_[i]);
    });
    flush();
}

// ---- keys ------------------------------------------------------------------------

bool ConsoleWidget::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting ShortcutOverride makes Qt deliver the key here as a key press instead of
        // firing a window shortcut; unaccepted keys still reach the shortcuts.
        if (console_shortcut(static_cast<QKeyEvent*>(e))) e->accept();
        return true;
    }
    // Tab and Shift+Tab belong to the console, not to focus changes.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Sent straight to keyPressEvent, because the base class's event would use Tab and
            // Backtab to move focus.
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void ConsoleWidget::keyPressEvent(QKeyEvent* e) {
    QScrollBar* bar = verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_PageUp:
        // The page keys only scroll; they neither end the selection nor reach the model.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        // A modifier pressed on its way to a chord: nothing is typed yet, and
        // a selection about to be copied stays.
        return;
    default:
        break;
    }
    // Select-all, paste and copy are handled here and never reach on_key.
    if (e->matches(QKeySequence::SelectAll)) {
        select_all();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard);
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        const bool ctrl_c = e->key() == Qt::Key_C;
        // Only C asks console_takes_ctrl_c; a copy key with another letter always copies.
        if (!(ctrl_c && console_takes_ctrl_c && console_takes_ctrl_c())) {
            // Copying leaves the selection and the text as they are.
            copy();
            e->accept();
            return;
        }
    }
    // A key ends the selection and acts at the caret.
    act_at_caret([&] {
        // Every other key, Tab and Backtab included, goes to on_key inside act_at_caret, which
        // ends the selection first.
        if (on_key) on_key(e);
    });
    e->accept();
}

void ConsoleWidget::inputMethodEvent(QInputMethodEvent* e) {
    // Composed characters arrive here instead of as key presses.
    const QString s = e->commitString();
    for (QChar ch : s) {
        // Each committed character becomes a key press with key code 0 and the character as its
        // text, so the model sees it as typed.
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        keyPressEvent(&k);
    }
    e->accept();
}

QVariant ConsoleWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled: return true;
        // The input method wants the caret in the widget's coordinates, so the viewport's offset
        // within the widget is added.
        case Qt::ImCursorRectangle: return caret_rect().translated(viewport()->pos());
        case Qt::ImFont: return font();
        default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- the mouse -----------------------------------------------------------------

std::size_t ConsoleWidget::offset_at(QPoint pos) const {
    const long long row =
        verticalScrollBar()->value() +
        static_cast<long long>(std::floor(double(pos.y() - kMargin) / row_height_));
    // A point above the first row gives the start of the text, and one below the last row gives
    // its end.
    if (row < 0) return 0;
    if (row >= static_cast<long long>(rows_.row_count())) return text_.size();
    const ConsoleRows::Row r = rows_.row(static_cast<std::size_t>(row));
    return rows_.offset_at(r, pos.x() - kMargin);
}

std::size_t ConsoleWidget::word_start(std::size_t offset) const {
    while (offset > 0 && word_character(text_[offset - 1])) --offset;
    return offset;
}

std::size_t ConsoleWidget::word_end(std::size_t offset) const {
    while (offset < text_.size() && word_character(text_[offset])) ++offset;
    return offset;
}

void ConsoleWidget::mousePressEvent(QMouseEvent* e) {
    // The middle button pastes what the desktop holds selected, at the caret.
    if (e->button() == Qt::MiddleButton) return paste(QClipboard::Selection);
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    const std::size_t at = offset_at(pos);
    // A press soon after a double click, and within the drag distance of it, is a triple click.
    const bool triple =
        double_clicked_.isValid() &&
        double_clicked_.elapsed() < QApplication::doubleClickInterval() &&
        (pos - double_click_pos_).manhattanLength() < QApplication::startDragDistance();
    // Invalidated on every press, so a fourth click starts a new sequence.
    double_clicked_.invalidate();
    if (triple) {
        const std::size_t line = rows_.row(rows_.row_of(at)).line;
        const std::size_t end = rows_.line_end(line);
        // One character past the line's end is included while the text goes on, taking the line
        // break; the last line stops at the text's end.
        set_selection(rows_.line_begin(line), end < text_.size() ? end + 1 : end);
        return;
    }
    // Shift extends the selection from where it began (the caret, at the end).
    set_selection(e->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
    // Every left press that is not a triple click starts a drag, a shift-click included.
    dragging_ = true;
    drag_pos_ = pos;
}

void ConsoleWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    std::size_t at = offset_at(pos);
    // On a word character the whole word is selected; just after a word, that word up to the
    // click; otherwise the single character at the click, or nothing at the text's end.
    if (at < text_.size() && word_character(text_[at]))
        set_selection(word_start(at), word_end(at));
    else if (at > 0 && word_character(text_[at - 1]))
        set_selection(word_start(at - 1), at);
    else
        set_selection(at, std::min(at + 1, text_.size()));
    // Opens the window in which a further press counts as a triple click.
    double_clicked_.start();
    double_click_pos_ = pos;
}

void ConsoleWidget::mouseMoveEvent(QMouseEvent* e) {
    // Only during a drag begun by a left press that is still held.
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
    drag_to(e->position().toPoint());
    const int y = drag_pos_.y();
    // While the pointer is above or below the viewport, the autoscroll timer scrolls a row every
    // kAutoscrollMs and extends the selection; back inside, it stops.
    if (y < 0 || y >= viewport()->height())
        autoscroll_.start(kAutoscrollMs, this);
    else
        autoscroll_.stop();
}

void ConsoleWidget::drag_to(QPoint pos) {
    drag_pos_ = pos;
    set_selection(anchor_, offset_at(pos));
}

void ConsoleWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    dragging_ = false;
    autoscroll_.stop();
    // A selection goes where the desktop keeps the last one selected. A plain
    // click selects nothing and leaves the view where it is; on the typed
    // line it moves the caret there.
    if (!has_selection()) {
        const QRect before = caret_rect();
        // head_ is where the click fell, since a plain press set both ends there. The model may
        // then move its caret, and end_selection reads it back.
        if (on_click) on_click(head_);
        end_selection();
        viewport()->update(before);
        restart_blink();
    } else if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText(selected_text(), QClipboard::Selection);
    }
}

void ConsoleWidget::contextMenuEvent(QContextMenuEvent* e) {
    // A text box's menu: Copy reads the selection, Paste goes to the console
    // as Ctrl+V does, at the caret.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("console_context_menu"));
    QAction* copy_action = menu.addAction(QStringLiteral("&Copy"), this, &ConsoleWidget::copy);
    copy_action->setObjectName(QStringLiteral("copy"));
    // Copy is enabled only with a selection, and Paste only when the clipboard holds text.
    copy_action->setEnabled(has_selection());
    QAction* paste_action =
        menu.addAction(QStringLiteral("&Paste"), this, [this] { paste(QClipboard::Clipboard); });
    paste_action->setObjectName(QStringLiteral("paste"));
    paste_action->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    QAction* all_action =
        menu.addAction(QStringLiteral("Select &All"), this, &ConsoleWidget::select_all);
    all_action->setObjectName(QStringLiteral("select_all"));
    menu.exec(e->globalPos());
}

// ---- timers, focus, size -----------------------------------------------------------

void ConsoleWidget::timerEvent(QTimerEvent* e) {
    if (e->timerId() == blink_.timerId()) {
        caret_shown_ = !caret_shown_;
        viewport()->update(caret_rect());
    } else if (e->timerId() == autoscroll_.timerId()) {
        QScrollBar* bar = verticalScrollBar();
        // Scrolls one row towards the edge the pointer left by, then extends the selection again
        // to the pointer's last position, which now falls on another row.
        bar->setValue(bar->value() + (drag_pos_.y() < 0 ? -1 : 1));
        drag_to(drag_pos_);
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

void ConsoleWidget::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Focus shows the caret and starts its blinking.
    restart_blink();
}

void ConsoleWidget::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // paintEvent's hasFocus test hides the caret; this repaints its place.
    blink_.stop();
    viewport()->update(caret_rect());
}

void ConsoleWidget::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Only a change of width alters wrapping; relayout measures only when the width changed.
    relayout(false);
}

void ConsoleWidget::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // A new font changes the advances and the row height, so everything is measured again and
        // the whole view repainted.
        relayout(true);
        viewport()->update();
    }
}

}  // namespace trallis::ui
