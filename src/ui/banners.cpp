/*
 * Paints the two banner pixmaps and places them as picture labels along a window's top. Each
 * painter first fills its whole pixmap with a horizontal gradient, which covers the pixmap's unset
 * contents. The left runs dark to light blue and the right light to dark, so both share one colour
 * where they meet.
 */
#include "ui/banners.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include "ui/form_resizer.h"

namespace trallis::ui {

QPixmap banner_left(QSize size, const QString& caption) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(12, 36, 84));
    g.setColorAt(1, QColor(28, 86, 160));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"));
    // Sizes follow the height: at 90 pixels the title is 36 high, bottom-aligned in the top 54,
    // and the caption 15 high from y 58.
    title.setPixelSize(size.height() * 2 / 5);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(18, 0, size.width() - 18, size.height() * 3 / 5),
               Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("trallis"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(size.height() / 6);
    p.setFont(sub);
    p.drawText(QRect(20, size.height() * 3 / 5 + 4, size.width() - 20, size.height() / 4),
               Qt::AlignLeft | Qt::AlignTop, caption);
    return pm;
}

QPixmap banner_right(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(28, 86, 160));
    g.setColorAt(1, QColor(12, 36, 84));
    p.fillRect(pm.rect(), g);
    // Three routers in a ring.
    const int h = size.height();
    const QPointF nodes[] = {{size.width() * 0.30, h * 0.70},
                             {size.width() * 0.55, h * 0.28},
                             {size.width() * 0.80, h * 0.70}};
    p.setPen(QPen(QColor(180, 210, 255), 2));
    // Sides are drawn before the nodes so the filled ellipses cover the line ends; (i + 1) % 3
    // joins the last node back to the first.
    for (int i = 0; i < 3; ++i) p.drawLine(nodes[i], nodes[(i + 1) % 3]);
    p.setBrush(QColor(230, 240, 255));
    p.setPen(QPen(QColor(12, 36, 84), 2));
    const double r = h * 0.13;
    for (const QPointF& n : nodes) p.drawEllipse(n, r * 1.4, r);
    return pm;
}

Banners add_banners(QWidget* surface, const QString& caption) {
    Banners b{new QLabel(surface), new QLabel(surface)};
    b.left->setObjectName("Picture1");
    // The right banner starts 15 twips before the left one ends; created later, it is drawn over
    // that overlap.
    b.left->setGeometry(0, 0, twips(6255), twips(1300));
    b.right->setObjectName("Picture2");
    b.right->setGeometry(twips(6240), 0, twips(5760), twips(1300));
    for (QLabel* pic : {b.left, b.right}) {
        mark_picture_box(pic);
        pic->setScaledContents(true);
    }
    // Painted after setGeometry so each pixmap matches its label's size; scaled contents then
    // stretch it when the label resizes.
    b.left->setPixmap(banner_left(b.left->size(), caption));
    b.right->setPixmap(banner_right(b.right->size()));
    return b;
}

}  // namespace trallis::ui
