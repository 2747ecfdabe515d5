// The simulator window's tip boxes: a small read-only box under each of its
// six buttons, shown while the mouse moves over the button and hidden as
// soon as the mouse moves elsewhere in the window or the learner clicks or
// types.
#pragma once

#include <QObject>
#include <array>

class QAbstractButton;
class QTextEdit;
class QWidget;

namespace trallis::ui {

class TipBoxes : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 6;

    // `buttons` in the order of the boxes: cmdopenexport, cmdSaveConfig,
    // cmdLoadConfig, cmdNwDgm, cmdViewLabs, cmdExit. The boxes are made on
    // `surface`, boxes 1 to 5 hidden and box 6 shown.
    TipBoxes(QWidget* surface, const std::array<QAbstractButton*, kCount>& buttons);

    void hide_tooltips();
    // Shows box `i` (0-based), then hides the others in box order.
    void show_tip(int i);
    QTextEdit* box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }

    // Makes `widget`'s clicks, presses and mouse moves hide the boxes.
    void hide_on_mouse(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QAbstractButton*, kCount> buttons_{};
    std::array<QTextEdit*, kCount> boxes_{};
};

}  // namespace trallis::ui
