// A window's place and size in the per-user settings store, one section
// per window ("Left", "Top", "Width", "Height" in twips, and "Max").
#pragma once

#include <QSettings>
#include <functional>
#include <memory>

class QWidget;

namespace trallis::ui {

// The per-user settings of the program (application "trallis"), read
// afresh at each call.
std::unique_ptr<QSettings> program_settings();

// Applies the saved placement of `section` to `window` before it is first
// shown. `rescale` rescales the window's controls: before a stored normal
// size is applied (so the designed geometry is the reference) and after the
// window is set maximised.
void restore_window_position(QWidget& window, const char* section,
                             const std::function<void()>& rescale);

// Brings a shown window wholly onto its screen, frame included, where its
// frame (known only once the window is shown) sticks out of it.
void keep_frame_on_screen(QWidget& window);

// Saves the placement by the window's state: nothing while minimised, only
// "Max" = "2" while maximised.
void save_window_position(const QWidget& window, const char* section);

}  // namespace trallis::ui
