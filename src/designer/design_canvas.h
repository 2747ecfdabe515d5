// What the designer's canvas shows: device icons with their host names,
// cable lines and interface labels. The window paints it and the export
// draws the network's picture from the same description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designer/design_catalogue.h"

namespace trallis::designer {

struct CanvasDevice {
    int x = 0;  // top-left corner of the 30 x 30 icon
    int y = 0;
    std::string model;
    std::string host;  // printed 30 pixels below the position
    PaletteKind kind = PaletteKind::none;
};

struct CableLine {
    int x1 = 0, y1 = 0;  // first end: where the connector was dropped
    int x2 = 0, y2 = 0;  // second end: the far device, or the pointer while drawing
    std::uint32_t colour = 0;  // 0xBBGGRR
    int width = 1;
};

struct CanvasLabel {
    int x = 0;  // top-left point of the text
    int y = 0;
    std::string text;
};

struct Canvas {
    std::vector<CanvasDevice> devices;
    std::vector<CableLine> lines;  // cable k is lines[k - 1]
    std::vector<CanvasLabel> labels;
};

// True when (px, py) lies on the design area: a drop there places or moves a
// device, a drop anywhere else is refused.
bool on_canvas(double px, double py);
// Where a device dropped or moved to (px, py) stands: that point, drawn
// nearer the edge where its icon would reach beyond the design area, so the
// whole icon is always seen (and pictured, and found by the diagram).
struct Place {
    double x = 0;
    double y = 0;
};
Place icon_place(double px, double py);
// True when (px, py) lies strictly inside the icon at (x, y).
bool on_icon(int x, int y, double px, double py);
// True when (px, py) lies strictly inside the 40 x 40 square at (x, y), where
// a new device may not be dropped.
bool in_refusal_square(int x, int y, double px, double py);

// Where the label of one cable end goes: from the end point (x, y) toward the
// device at the other end (its position other_x, other_y), by at most half
// the line's extent in each direction and never more than 44 pixels right,
// 14 left, 39 down or 9 up.
struct Point {
    int x = 0;
    int y = 0;
};
Point label_position(const CableLine& line, int x, int y, int other_x, int other_y);

// The label text of an interface as a finished cable prints it ("E0" for the
// PC's "Ethernet0").
std::string label_text(const std::string& interface);

}  // namespace trallis::designer
