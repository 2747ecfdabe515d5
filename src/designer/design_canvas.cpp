#include "designer/design_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace trallis::designer {

bool on_canvas(double px, double py) {
    return 0 <= px && px < kCanvasWidth && 0 <= py && py < kCanvasHeight;
}

Place icon_place(double px, double py) {
    return {std::clamp(px, 0.0, double(kCanvasWidth - kIconSize)),
            std::clamp(py, 0.0, double(kCanvasHeight - kIconSize))};
}

bool on_icon(int x, int y, double px, double py) {
    return x < px && px < x + kIconSize && y < py && py < y + kIconSize;
}

bool in_refusal_square(int x, int y, double px, double py) {
    return x < px && px < x + 40 && y < py && py < y + 40;
}

Point label_position(const CableLine& line, int x, int y, int other_x, int other_y) {
    const int hx = whole(std::abs(line.x1 - line.x2) / 2.0);
    const int hy = whole(std::abs(line.y1 - line.y2) / 2.0);
    Point p;
    p.x = other_x >= x ? x + std::min(hx, 44) : x - std::min(hx, 14);
    p.y = other_y >= y ? y + std::min(hy, 39) : y - std::min(hy, 9);
    return p;
}

std::string label_text(const std::string& interface) {
    return interface == "Ethernet0" ? "E0" : interface;
}

}  // namespace trallis::designer
