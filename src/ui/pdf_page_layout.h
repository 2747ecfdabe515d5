// Where a PDF view in its multi-page mode draws each page: the pages one
// under the other, centred, with the gap between them; fitted to the width,
// each as wide as the view less its side margins, or at a zoom factor of
// its own size. The view keeps this layout to itself;
// it is worked out here with the view's own pixel rounding, so that a
// place under the mouse maps onto the place of the page shown there, and a
// place of a page onto the screen.
#pragma once

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <vector>

namespace trallis::ui {

struct PdfPageLayout {
    std::vector<QRect> pages;    // in the document's pixels, top of the column at 0
    std::vector<QSizeF> points;  // each page's size in points
    int height = 0;              // the whole column, margins included

    // The page nearest `pixel` (document pixels): each page reaches to the
    // middle of the gaps beside it, the first and last to the column's
    // ends. -1 for a document without pages.
    [[nodiscard]] int page_at(QPoint pixel) const;
    // A document pixel as a place on `page`, in points from its top-left
    // corner; outside the page's rectangle it lies outside the page.
    [[nodiscard]] QPointF to_page(int page, QPointF pixel) const;
    // A place on `page` in points as a document pixel.
    [[nodiscard]] QPointF from_page(int page, QPointF point) const;
};

// The layout for pages of the given sizes in points, in a view
// `view_width` pixels wide, at `pixels_per_point` before the fit or the
// zoom: fitted to the width when `zoom` is 0, else `zoom` times the size.
[[nodiscard]] PdfPageLayout fitted_page_layout(const std::vector<QSizeF>& page_points,
                                               int view_width, const QMargins& margins, int spacing,
                                               double pixels_per_point, double zoom = 0);

}  // namespace trallis::ui
