/*
 * Builds six read-only text boxes on a surface from a fixed table of names, twip geometry and
 * texts, and watches the matching buttons through one event filter. A mouse move over an enabled
 * button shows its box and hides the rest. On any other watched widget, a mouse event hides every
 * box unless the child under the pointer is an enabled button. The filter never consumes events.
 * Box i belongs to button i, so the table and the buttons array must stay in one order.
 */
#include "ui/tip_boxes.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QTextEdit>

#include "ui/form_resizer.h"

namespace trallis::ui {

namespace {

struct TipBox {
    const char* name;
    // Converted to pixels by twips() when the box is placed.
    int left, top, width, height;  // twips
    const char* text;
};

constexpr std::array<TipBox, TipBoxes::kCount> kTipBoxes{{
    {"rtxttooltip1", 0, 1800, 1935, 1335,
     "Use this option to open a file that has been exported previously using Network Designer"},
    {"rtxttooltip2", 1920, 1800, 1935, 855,
     "Use this option to save the configuration for use at a later stage."},
    {"rtxttooltip3", 3840, 1800, 1935, 855,
     "use this option for loading a previously saved configuration."},
    {"rtxttooltip4", 5760, 1800, 2055, 615, "Displays the network diagram being used."},
    {"rtxttooltip5", 7800, 1800, 2175, 1095,
     "Use this option to load a lab exercise. Note that any unsaved configuration will be lost."},
    {"rtxttooltip6", 9960, 1800, 1935, 855,
     "This will exit JUNOS simulator and return to the parent window."},
}};

}  // namespace

TipBoxes::TipBoxes(QWidget* surface, const std::array<QAbstractButton*, kCount>& buttons)
    : QObject(surface), buttons_(buttons) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.5);
    font.setBold(false);
    for (int i = 0; i < kCount; ++i) {
        const TipBox& t = kTipBoxes[static_cast<std::size_t>(i)];
        auto* box = new QTextEdit(surface);
        box->setObjectName(t.name);
        box->setReadOnly(true);
        box->setFont(font);
        box->setPlainText(QString::fromLatin1(t.text));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setFocusPolicy(Qt::NoFocus);
        box->setGeometry(twips(t.left), twips(t.top), twips(t.width), twips(t.height));
        // Only the last box starts visible; the others wait for a mouse move over their button.
        box->setVisible(i == kCount - 1);
        boxes_[static_cast<std::size_t>(i)] = box;

        QAbstractButton* b = buttons_[static_cast<std::size_t>(i)];
        // Mouse tracking makes the button report moves with no mouse button held, and those moves
        // are what show its tip.
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
}

void TipBoxes::hide_tooltips() {
    for (QTextEdit* b : boxes_) b->hide();
}

void TipBoxes::show_tip(int i) {
    boxes_[static_cast<std::size_t>(i)]->show();
    // Raised so the shown box draws above sibling widgets it overlaps.
    boxes_[static_cast<std::size_t>(i)]->raise();
    for (int j = 0; j < kCount; ++j)
        if (j != i) boxes_[static_cast<std::size_t>(j)]->hide();
}

void TipBoxes::hide_on_mouse(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool TipBoxes::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (!mouse) return false;
    for (int i = 0; i < kCount; ++i) {
        if (watched != buttons_[static_cast<std::size_t>(i)]) continue;
        // Presses, releases and double clicks on a button leave the boxes as they are.
        if (type != QEvent::MouseMove) return false;
        // A disabled button (during a ping) shows no tip box: the mouse is
        // then over the window as far as the boxes go.
        if (buttons_[static_cast<std::size_t>(i)]->isEnabled())
            show_tip(i);
        else
            hide_tooltips();
        return false;
    }
    // A button passes the mouse moves it does not use on to the window;
    // those still belong to the button.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The cast holds because only the four mouse event types get this far.
    const auto* mouse_event = static_cast<QMouseEvent*>(event);
    if (widget) {
        // childAt takes the point in the watched widget's own coordinates, which is where the
        // event's position is given.
        QWidget* under = widget->childAt(mouse_event->position().toPoint());
        for (QAbstractButton* b : buttons_)
            if (under == b && b->isEnabled()) return false;
    }
    hide_tooltips();
    return false;
}

}  // namespace trallis::ui
