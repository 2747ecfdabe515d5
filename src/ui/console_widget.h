// The console box of the simulator window: shows the console text of the
// engine's console model and hands every key to it. The learner never edits
// the box directly; the caret stays at the end of the text.
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <string_view>

namespace trallis::ui {

class ConsoleWidget : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ConsoleWidget(QWidget* parent = nullptr);

    // Shows `text` (single-byte, CR LF line ends) in place of what is shown.
    void render(const std::string& text);
    // Shows `more` after the text shown.
    void append(std::string_view more);
    // Shows `text`, whose first `kept` characters are shown already. Only
    // what differs after them is redrawn, so typing, erasing and recalling
    // cost the same whatever the length of the console's history.
    void replace_from(std::size_t kept, const std::string& text);

    // Called with each key the learner presses in the box, except the copy
    // keys, which copy the selection unless this says the console takes
    // Ctrl+C itself (while a ping runs).
    std::function<void(QKeyEvent*)> on_key;
    std::function<bool()> console_takes_ctrl_c;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void caret_to_end();
    std::string shown_;
};

}  // namespace trallis::ui
