/*
 * This file works out where a multi-page PDF view draws its pages and maps between document pixels
 * and page points. fitted_page_layout sizes each page, either by zoom or by fitting it to the
 * width. It then stacks the pages top to bottom with the given spacing, centred in a column that
 * is at least as wide as the view. The returned pages and points hold one entry per page at the
 * same index, and page_at, to_page and from_page depend on that.
 */
#include "ui/pdf_page_layout.h"

#include <algorithm>
#include <cassert>

namespace trallis::ui {

PdfPageLayout fitted_page_layout(const std::vector<QSizeF>& page_points, int view_width,
                                 const QMargins& margins, int spacing, double pixels_per_point,
                                 double zoom) {
    PdfPageLayout layout;
    layout.points = page_points;
    const int fitted_width = view_width - margins.left() - margins.right();
    int widest = 0;
    std::vector<QSize> sizes;
    sizes.reserve(page_points.size());
    for (const QSizeF& points : page_points) {
        // Zoomed, the view rounds the page's size at its screen resolution
        // times the zoom; fitted, it rounds the size at its screen resolution
        // first, and then scales that size to the width.
        QSize size = (points * pixels_per_point * (zoom > 0 ? zoom : 1)).toSize();
        // For example, a page 612 by 792 points at 1.25 pixels per point becomes 765x990. In an
        // 800-pixel view with 10-pixel side margins, the fitted width is 780, so the page is
        // scaled by 780/765 to 780x1009.
        if (zoom <= 0 && size.width() > 0) size *= static_cast<double>(fitted_width) / size.width();
        widest = std::max(widest, size.width());
        sizes.push_back(size);
    }
    // With zoomed pages wider than the view, the column widens: for a widest page of 1000 and
    // margins of 10+10 in an 800 view, the column is 1020 and that page's left edge is 10.
    const int column_width = std::max(widest + margins.left() + margins.right(), view_width);
    int top = margins.top();
    for (const QSize& size : sizes) {
        // Integer division rounds an odd leftover width down, which puts the extra pixel on the
        // right.
        layout.pages.emplace_back(QPoint((column_width - size.width()) / 2, top), size);
        top += size.height() + spacing;
    }
    layout.height = top + margins.bottom();
    return layout;
}

int PdfPageLayout::page_at(QPoint pixel) const {
    if (pages.empty()) return -1;
    // Each page reaches up to the middle of the gap above it.
    std::size_t page = 0;
    // Pages are scanned in order. For example, if page 0's bottom is 1018 and page 1's top is
    // 1025, the boundary is 1025-7/2 = 1022, so y 1022 is on page 1 and y 1021 is on page 0.
    while (page + 1 < pages.size() &&
           pixel.y() >= pages[page + 1].top() - (pages[page + 1].top() - pages[page].bottom()) / 2)
        ++page;
    return static_cast<int>(page);
}

QPointF PdfPageLayout::to_page(int page, QPointF pixel) const {
    // Callers must pass a page index that exists, since only debug builds check it.
    assert(page >= 0 && static_cast<std::size_t>(page) < pages.size());
    const QRect& r = pages[static_cast<std::size_t>(page)];
    const QSizeF& size = points[static_cast<std::size_t>(page)];
    // An empty rectangle maps to the origin instead of dividing by zero.
    if (r.width() <= 0 || r.height() <= 0) return {};
    return {(pixel.x() - r.left()) * size.width() / r.width(),
            (pixel.y() - r.top()) * size.height() / r.height()};
}

QPointF PdfPageLayout::from_page(int page, QPointF point) const {
    assert(page >= 0 && static_cast<std::size_t>(page) < pages.size());
    const QRect& r = pages[static_cast<std::size_t>(page)];
    const QSizeF& size = points[static_cast<std::size_t>(page)];
    // A page with no size in points maps every point to its rectangle's top-left corner.
    if (size.width() <= 0 || size.height() <= 0) return r.topLeft();
    return {r.left() + point.x() * r.width() / size.width(),
            r.top() + point.y() * r.height() / size.height()};
}

}  // namespace trallis::ui
