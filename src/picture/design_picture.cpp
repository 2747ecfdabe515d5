#include "picture/design_picture.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

namespace trallis::picture {

using designer::PaletteKind;

namespace {

const QColor kIconBlue(40, 90, 170);

// Arial at 13 pixels, or a pixel smaller where the font that stands in for
// it runs taller than the designer's line of text.
QFont canvas_font() {
    QFont f("Arial");
    f.setPixelSize(13);
    while (f.pixelSize() > 8 &&
           QFontMetrics(f).ascent() + QFontMetrics(f).descent() > designer::kTextHeight)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

// Four arrows from the middle of a round router.
void paint_router(QPainter& p, int s) {
    p.setBrush(kIconBlue);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QRectF(1, s * 0.2, s - 2, s * 0.6));
    p.setPen(QPen(Qt::white, 2));
    const qreal cx = s / 2.0, cy = s / 2.0;
    p.drawLine(QPointF(cx - s * 0.3, cy), QPointF(cx + s * 0.3, cy));
    p.drawLine(QPointF(cx, cy - s * 0.2), QPointF(cx, cy + s * 0.2));
}

// A flat box with two pairs of opposed arrows.
void paint_switch(QPainter& p, int s) {
    p.setBrush(kIconBlue.lighter(120));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(1, s * 0.25, s - 2, s * 0.5));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(s * 0.2, s * 0.4), QPointF(s * 0.8, s * 0.4));
    p.drawLine(QPointF(s * 0.2, s * 0.6), QPointF(s * 0.8, s * 0.6));
}

// A screen on a foot.
void paint_pc(QPainter& p, int s) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(s * 0.15, s * 0.1, s * 0.7, s * 0.55));
    p.setBrush(QColor(120, 180, 230));
    p.drawRect(QRectF(s * 0.22, s * 0.17, s * 0.56, s * 0.4));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(s * 0.3, s * 0.72, s * 0.4, s * 0.15));
}

}  // namespace

QColor canvas_background() { return QColor(240, 240, 240); }

QColor designer_colour(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QPixmap device_icon(PaletteKind kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
        case PaletteKind::router: paint_router(p, size); break;
        case PaletteKind::sw: paint_switch(p, size); break;
        case PaletteKind::pc: paint_pc(p, size); break;
        case PaletteKind::connector:
        case PaletteKind::none: break;
    }
    return pm;
}

QPixmap connector_icon(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 150, 0), 2));
    const QPolygonF zigzag({QPointF(1, size * 0.8), QPointF(size * 0.35, size * 0.2),
                            QPointF(size * 0.65, size * 0.8), QPointF(size - 1, size * 0.2)});
    p.drawPolyline(zigzag);
    return pm;
}

namespace {

// Prints one line of text with its top-left corner at (x, y), within the
// width that the designer gives the text: condensed where the font at hand
// runs wider than that, and squeezed to it where no condensed face brings it
// within (the ink, not only the advance, is measured on the painter's device).
void paint_text(QPainter& p, int x, int y, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    const int room = designer::text_width(text);
    static const QFont canvas = canvas_font();
    QFont font = canvas;
    const auto ink_width = [&](const QFont& f) {
        const QFontMetrics m(f, p.device());
        return std::max(m.horizontalAdvance(shown), m.boundingRect(shown).right() + 1);
    };
    int wide = ink_width(font);
    if (wide > room) {
        font.setStretch(std::max(1, 100 * room / wide));
        wide = ink_width(font);
    }
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    p.translate(x, y);
    if (wide > room) p.scale(double(room) / wide, 1.0);
    p.drawText(0, QFontMetrics(font, p.device()).ascent(), shown);
    p.restore();
}

}  // namespace

void paint_design(QPainter& p, const designer::Canvas& canvas) {
    // Cables first: icons, names and labels stand over them.
    for (const designer::CableLine& line : canvas.lines) {
        p.setPen(QPen(designer_colour(line.colour), line.width));
        p.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    // A name, like a label, breaks the cables under it.
    for (const designer::CanvasDevice& d : canvas.devices) {
        const designer::LabelBox name = designer::name_box(d);
        p.fillRect(QRectF(name.x, name.y, name.w, name.h), canvas_background());
    }
    // Names over the icons: a device just below another leaves its name
    // whole.
    for (const designer::CanvasDevice& d : canvas.devices)
        p.drawPixmap(d.x, d.y, device_icon(d.kind));
    for (const designer::CanvasDevice& d : canvas.devices)
        paint_text(p, d.x, d.y + designer::kIconSize, designer::printed_name(d));
    for (const designer::CanvasLabel& l : canvas.labels) {
        if (l.hidden) continue;
        const designer::LabelBox box = designer::label_box(l);
        p.fillRect(QRectF(box.x, box.y, box.w, box.h), canvas_background());
        paint_text(p, l.x, l.y, l.text);
    }
}

QImage design_image(const designer::Canvas& canvas) {
    QImage image(designer::kCanvasWidth, designer::kCanvasHeight, QImage::Format_RGB32);
    image.fill(canvas_background());
    QPainter p(&image);
    paint_design(p, canvas);
    return image;
}

std::optional<std::string> BmpPictureRenderer::bmp(const designer::Canvas& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!design_image(picture).save(&buffer, "BMP")) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace trallis::picture
