// Paints the designer's canvas model: device icons (drawn here, no icon
// files), host names, interface labels and cable lines. The designer window
// paints with it and the export saves the same drawing as the picture; it
// needs Qt's painting only, no window, so the headless designer uses it too.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

#include "designer/design_canvas.h"
#include "designer/design_export.h"

class QPainter;

namespace trallis::picture {

// The canvas background: the window-background colour.
QColor canvas_background();
// A colour of the designer (0xBBGGRR) as Qt's.
QColor designer_colour(std::uint32_t bbggrr);

// The picture of a device kind (router, switch, PC, the serial connector of
// the palette), `size` pixels square.
QPixmap device_icon(designer::PaletteKind kind, int size = designer::kIconSize);
QPixmap connector_icon(int size = 16);

// Paints everything the model holds onto `p`, in canvas pixels.
void paint_design(QPainter& p, const designer::Canvas& canvas);
// The canvas at its full size.
QImage design_image(const designer::Canvas& canvas);

// The export's picture: the image as BMP data.
class BmpPictureRenderer final : public designer::PictureRenderer {
public:
    std::optional<std::string> bmp(const designer::Canvas& picture) override;
};

}  // namespace trallis::picture
