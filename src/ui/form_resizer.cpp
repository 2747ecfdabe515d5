/*
 * Connects Qt widgets to the shared shell resizer. The mark functions tag widgets with dynamic
 * properties. resize_form_controls collects a window's directly placed named widgets and describes
 * each as a ControlSnapshot with its kind, geometry and font size. It hands these, together with a
 * WindowSnapshot, to one resize pass and applies the updates that pass returns. Line controls
 * travel through the pass as two end points instead of a box, so their ends scale while their
 * thickness stays.
 */
#include "ui/form_resizer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "shell/window_placement.h"
#include "ui/console_widget.h"

namespace trallis::ui {

namespace {

// These are dynamic property names: the mark functions set them, and kind_of and line_thickness
// read them back.
constexpr const char* kPictureProperty = "trallis_picture_box";
constexpr const char* kLineProperty = "trallis_line_thickness";

// The thickness of a line control; none for any other control.
std::optional<int> line_thickness(const QWidget* w) {
    const QVariant v = w->property(kLineProperty);
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
}

shell::ControlKind kind_of(const QWidget* w) {
    // The picture mark wins over the widget's class. The exact-QFrame test matches a plain frame
    // such as a separator, but not QFrame subclasses outside this list.
    if (w->property(kPictureProperty).toBool()) return shell::ControlKind::Picture;
    if (qobject_cast<const QComboBox*>(w)) return shell::ControlKind::Combo;
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const ConsoleWidget*>(w) ||
        qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject)
        return shell::ControlKind::Text;
    return shell::ControlKind::Plain;
}

std::vector<QWidget*> controls_of(QWidget* surface) {
    std::vector<QWidget*> out;
    for (QObject* child : surface->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Only direct children count, not grandchildren. Separate windows, unnamed widgets and
        // widgets named with the qt_ prefix are left out.
        if (!w || w->isWindow()) continue;
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        out.push_back(w);
    }
    return out;
}

}  // namespace

int twips(int value) { return shell::twips_to_pixels(value, kDesignDpi); }

void mark_picture_box(QWidget* widget) { widget->setProperty(kPictureProperty, true); }

void mark_line(QWidget* widget, int thickness) {
    widget->setProperty(kLineProperty, thickness);
    // The height becomes the thickness at once, so the widget is exactly as tall as the line it
    // draws.
    widget->setGeometry(widget->x(), widget->y(), widget->width(), thickness);
}

void resize_form_controls(shell::Resizer& resizer, QWidget* window, QWidget* surface,
                          bool except_pictures) {
    // A null pass means another rescale is running, and this call then does nothing.
    auto pass = resizer.begin();
    if (!pass) return;

    const std::vector<QWidget*> widgets = controls_of(surface);
    std::vector<shell::ControlSnapshot> controls;
    controls.reserve(widgets.size());
    for (QWidget* w : widgets) {
        shell::ControlSnapshot c;
        c.name = w->objectName().toStdString();
        c.kind = kind_of(w);
        const QRect g = w->geometry();
        c.left = g.x();
        c.top = g.y();
        c.width = g.width();
        c.height = g.height();
        if (line_thickness(w)) {
            // A line is its two ends, (X1, Y1) and (X2, Y2); it has no font.
            c.kind = shell::ControlKind::Plain;
            // For example, a line at x 0, y 20 and 500 pixels wide is sent with width 500 (X2) and
            // height 20 (Y2).
            c.width = g.x() + g.width();
            c.height = g.y();
        } else if (const double points = w->font().pointSizeF(); points > 0) {
            c.font_size = points;
        }
        controls.push_back(std::move(c));
    }

    shell::WindowSnapshot snapshot;
    snapshot.name = window->objectName().toStdString();
    const QRect wg = window->geometry();
    snapshot.left = wg.x();
    snapshot.top = wg.y();
    snapshot.width = wg.width();
    snapshot.height = wg.height();
    snapshot.client_width = surface->width();
    snapshot.client_height = surface->height();

    const auto updates = pass->resize_form_controls(snapshot, controls, except_pictures);
    // updates is read by index, parallel to widgets, so both must keep the order controls_of gave;
    // an empty entry leaves its widget untouched.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (!updates[i]) continue;
        const shell::ControlUpdate& u = *updates[i];
        QWidget* w = widgets[i];
        // The font is replaced only when the size differs, so an unchanged size sends no font
        // change to the widget.
        if (u.font_size && w->font().pointSizeF() != *u.font_size) {
            QFont f = w->font();
            f.setPointSize(*u.font_size);
            w->setFont(f);
        }
        if (const auto thickness = line_thickness(w)) {
            // The returned width is the new X2. For example, left 10 and width 510 give a
            // 500-pixel line, and an X2 left of X1 gives width 0; the height stays the thickness.
            w->setGeometry(u.left, u.top, std::max(u.width - u.left, 0), *thickness);
            continue;
        }
        // keep_height leaves the widget at its present height and scales only its position and
        // width.
        w->setGeometry(u.left, u.top, u.width, u.keep_height ? w->height() : u.height);
    }
}

void rescale_laid_out(shell::Resizer& resizer, QWidget* window, QWidget* surface) {
    // Activating the layout first brings surface to the window's size, so the snapshot that
    // follows sees the designed geometry.
    if (QLayout* layout = window->layout()) layout->activate();
    resize_form_controls(resizer, window, surface);
}

}  // namespace trallis::ui
