// The two banner pictures across the top of the simulator window and the
// network diagram window: the left one names the window (its caption), the
// right one draws a small network.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace trallis::ui {

QPixmap banner_left(QSize size, const QString& caption);
QPixmap banner_right(QSize size);

struct Banners {
    QLabel* left = nullptr;   // "Picture1"
    QLabel* right = nullptr;  // "Picture2"
};

// Puts the two picture boxes at the top of `surface`, 1300 twips high,
// drawn for `caption`; they scale with the window's other controls.
Banners add_banners(QWidget* surface, const QString& caption);

}  // namespace trallis::ui
