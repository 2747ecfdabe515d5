// Proportional resizing of a window's controls, over the shared resizer
// records of the run.
#pragma once

#include "shell/resizer.h"

class QWidget;

namespace trallis::ui {

// Design geometry of the windows is given in twips; the windows work in
// pixels of this resolution.
inline constexpr int kDesignDpi = 96;
int twips(int value);

// Marks a widget as a picture box (keeps its font; the designer's rescale
// passes it over).
void mark_picture_box(QWidget* widget);

// Marks a widget as a line control: it draws the line from its left edge
// to its right edge along its top, `thickness` pixels wide. Rescaling moves
// the line's two ends in proportion; its thickness stays.
void mark_line(QWidget* widget, int thickness);

// The controls of `window` are the named widgets placed directly on
// `surface` (the window itself, or a main window's central widget).
// Rescales them in proportion to the surface's size; does nothing while
// another rescale runs.
void resize_form_controls(shell::Resizer& resizer, QWidget* window, QWidget* surface,
                          bool except_pictures = false);

// Rescales once the window's layout (if it has one) has brought `surface` to
// the window's present size. The first rescale of a window records its
// reference: a window calls this at its designed size, before a stored
// placement or a maximised state applies, so that the designed geometry is
// the reference on every start, and not the size a central widget has before
// its window is first laid out.
void rescale_laid_out(shell::Resizer& resizer, QWidget* window, QWidget* surface);

}  // namespace trallis::ui
