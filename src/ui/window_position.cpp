/*
 * Ties window placement to the per-user INI settings. Restoring reads a section's stored strings
 * and lets shell::plan_restore decide from them, the designed geometry, the screen's available
 * area and the frame margins; the window is then kept, maximised or placed. Saving converts
 * position and size to twips at kDesignDpi and writes whatever shell::placement_to_save returns.
 * keep_frame_on_screen moves and resizes a normal window as shell::fit_on_screen says. Each call
 * opens its own QSettings, so nothing is cached between calls.
 */
#include "ui/window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shell/window_placement.h"
#include "ui/form_resizer.h"

namespace trallis::ui {

namespace {

shell::Rect to_rect(const QRect& r) { return shell::Rect{r.x(), r.y(), r.width(), r.height()}; }

// The available area of the screen the window is on (or would be on).
shell::Rect screen_area(const QWidget& window) {
    const QScreen* screen = window.screen();
    // A window not yet shown may have no screen; the primary screen is used instead, and with no
    // screen at all the area is an empty Rect.
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? to_rect(screen->availableGeometry()) : shell::Rect{};
}

// The frame around the window's client area; nothing while the window
// system has not told it yet.
shell::FrameMargins frame_margins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // Right and bottom subtract the inclusive edges of both rects, so the off-by-one of
    // QRect::right and QRect::bottom cancels out.
    return shell::FrameMargins{inner.left() - outer.left(), inner.top() - outer.top(),
                               outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

}  // namespace

std::unique_ptr<QSettings> program_settings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("trallis"), QStringLiteral("trallis"));
}

void restore_window_position(QWidget& window, const char* section,
                             const std::function<void()>& rescale) {
    const auto settings = program_settings();
    QSettings& s = *settings;
    s.beginGroup(QLatin1String(section));
    // Values are read as strings, a missing key as an empty one, and plan_restore interprets them.
    shell::StoredPlacement stored{
        s.value("Left").toString().toStdString(), s.value("Top").toString().toStdString(),
        s.value("Width").toString().toStdString(), s.value("Height").toString().toStdString(),
        s.value("Max").toString().toStdString()};
    s.endGroup();

    const shell::Rect designed{window.x(), window.y(), window.width(), window.height()};
    const shell::RestorePlan plan =
        shell::plan_restore(stored, designed, screen_area(window), kDesignDpi,
                            frame_margins(window));
    switch (plan.action) {
    case shell::RestorePlan::Action::Keep:
        break;
    case shell::RestorePlan::Action::Maximise:
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        rescale();
        break;
    case shell::RestorePlan::Action::Place:
        rescale();
        window.move(plan.pixels.left, plan.pixels.top);
        window.resize(plan.pixels.width, plan.pixels.height);
        break;
    }
}

void keep_frame_on_screen(QWidget& window) {
    // Only a normal window is fitted; a maximised, minimised or full-screen one keeps its state.
    if (window.isMaximized() || window.isMinimized() || window.isFullScreen()) return;
    const QPoint at = window.pos();
    const shell::Rect now{at.x(), at.y(), window.width(), window.height()};
    const shell::Rect fitted = shell::fit_on_screen(now, screen_area(window), frame_margins(window));
    // An unchanged rect means the frame already fits, so the window is not touched.
    if (fitted == now) return;
    window.move(fitted.left, fitted.top);
    window.resize(fitted.width, fitted.height);
}

void save_window_position(const QWidget& window, const char* section) {
    shell::WindowShowState state = shell::WindowShowState::Normal;
    if (window.isMinimized())
        state = shell::WindowShowState::Minimised;
    else if (window.isMaximized())
        state = shell::WindowShowState::Maximised;
    const QPoint at = window.pos();
    // The position is the frame's top-left corner (pos), while the size is the client area's.
    const shell::Rect tw{shell::pixels_to_twips(at.x(), kDesignDpi),
                         shell::pixels_to_twips(at.y(), kDesignDpi),
                         shell::pixels_to_twips(window.width(), kDesignDpi),
                         shell::pixels_to_twips(window.height(), kDesignDpi)};
    const auto settings = program_settings();
    QSettings& s = *settings;
    s.beginGroup(QLatin1String(section));
    for (const auto& [key, value] : shell::placement_to_save(state, tw))
        s.setValue(QString::fromStdString(key), QString::fromStdString(value));
    s.endGroup();
    // sync writes the changes out at once.
    s.sync();
}

}  // namespace trallis::ui
