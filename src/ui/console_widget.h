// The console box of the simulator window: shows the console text that the
// engine's console model keeps and hands every key to the model. The box
// keeps no copy of the text: it knows where its rows fall (ConsoleRows) and
// paints the rows in view straight from the model's text, so a large output
// costs its length once, and a key costs the same whatever the length of the
// console's history.
//
// The learner never edits the box directly: keys, pastes and clicks go to the
// model, which moves the caret on the typed line; the box paints the caret
// where the model keeps it. Text can be selected with the mouse (drag,
// double-click for a word, triple-click for a line) or Ctrl+A and copied; a
// selection stays while text is added below it. A view at the end follows
// the text as it grows; one scrolled back stays put until a key is typed.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPoint>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ui/console_rows.h"

namespace trallis {
class ConsoleText;
}

namespace trallis::ui {

class ConsoleWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Shows `text`, which must outlive the box.
    explicit ConsoleWidget(const ConsoleText& text, QWidget* parent = nullptr);

    // The text has changed after its first `kept` characters (0: all of it).
    void text_replaced(std::size_t kept);
    // The text has grown at its end.
    void text_appended();

    // What the box shows, line breaks as LF.
    QString plain_text() const;
    QString selected_text() const;
    bool has_selection() const { return anchor_ != head_; }
    // The caret, in the viewport's coordinates.
    QRect caret_rect() const;

    void copy() const;
    void select_all();

    // Called with each key the learner presses in the box, except the copy,
    // paste and select-all keys; the copy keys copy the selection unless this
    // says the console takes Ctrl+C itself (while a ping runs).
    std::function<void(QKeyEvent*)> on_key;
    std::function<bool()> console_takes_ctrl_c;
    // Called with the text of the clipboard (Ctrl+V, Shift+Insert, the
    // context menu's Paste) or of the desktop's primary selection (a middle
    // click), when there is one.
    std::function<void(const QString&)> on_paste;
    // What the desktop holds selected: the clipboard's primary selection
    // where the platform keeps one, else nothing.
    std::function<QString()> primary_selection;
    // Called with the offset of the text where a plain click fell.
    std::function<void(std::size_t)> on_click;
    // Where the model keeps the caret; without it, at the end of the text.
    std::function<std::size_t()> caret_of;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void text_changed(std::size_t kept);
    void paste(QClipboard::Mode mode);
    void paste_text(const QString& pasted);
    // Forgets the selection; nothing is repainted.
    void end_selection();
    void scroll_to_caret();
    // Ends the selection, runs `action` (which may change the text or move
    // the caret) and shows the caret where it went.
    void act_at_caret(const std::function<void()>& action);
    void set_selection(std::size_t anchor, std::size_t head);
    void measure();
    // Lays the rows out anew for the box's width (and for a new font) and
    // keeps the view's place: a view at the end follows the end, any other
    // keeps its first line at the top.
    void relayout(bool new_font);
    void update_scroll_range();
    int rows_in_view() const;
    int row_top(std::size_t row) const;
    std::size_t offset_at(QPoint viewport_pos) const;
    std::size_t word_start(std::size_t offset) const;
    std::size_t word_end(std::size_t offset) const;
    void drag_to(QPoint viewport_pos);
    void paint_row(QPainter& p, std::size_t index, int top) const;
    // The part of `row` that the selection covers, from and to distances
    // from the row's left edge; none when it covers none.
    std::optional<std::pair<double, double>> selected_span(const ConsoleRows::Row& row) const;
    void draw_text(QPainter& p, const ConsoleRows::Row& row, int baseline) const;
    void restart_blink();

    std::size_t caret() const;

    const std::string& text_;
    ConsoleRows rows_;
    int row_height_ = 1;
    int ascent_ = 0;
    // The selection: from `anchor_` to `head_`, offsets in the text; both at
    // the caret when nothing is selected.
    std::size_t anchor_ = 0;
    std::size_t head_ = 0;
    bool dragging_ = false;
    QPoint drag_pos_;
    QElapsedTimer double_clicked_;  // for a triple click
    QPoint double_click_pos_;
    QBasicTimer blink_;
    QBasicTimer autoscroll_;
    bool caret_shown_ = true;
};

}  // namespace trallis::ui
