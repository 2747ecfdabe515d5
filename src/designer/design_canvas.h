// What the designer's canvas shows: device icons with their host names,
// cable lines and interface labels. The window paints it and the export
// draws the network's picture from the same description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/design_catalogue.h"
#include "designer/label_placement.h"

namespace trallis::designer {

struct CanvasDevice {
    int x = 0;  // top-left corner of the 30 x 30 icon
    int y = 0;
    std::string model;
    std::string host;  // printed 30 pixels below the position
    PaletteKind kind = PaletteKind::none;
    // The name as printed (fit_names): the host, shortened where a
    // neighbour or the area's edge leaves it less room; none for the host
    // in full.
    std::optional<std::string> name{};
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
    // A label that no place lets stand where it reads with its own cable,
    // clear of icons, names and other labels, keeps its place but is not
    // drawn (a misplaced port name would name another cable's port, or hide
    // a device); a move or removal that makes room shows it.
    bool hidden = false;
};

struct Canvas {
    std::vector<CanvasDevice> devices;
    std::vector<CableLine> lines;  // cable k is lines[k - 1]
    std::vector<CanvasLabel> labels;
};

// True when (px, py) lies on the design area: a drop there places or moves a
// device, a drop anywhere else is refused.
bool on_canvas(double px, double py);

// The canvas font (Arial, 13 pixels): the height of its line, and the width
// of a text in it, rounded up with a pixel to spare. Names and labels are
// one line each and are painted within these bounds.
inline constexpr int kTextHeight = 16;
int text_width(std::string_view text);

// Where a device named `host` stands when dropped or moved to (px, py): that
// point, drawn nearer the edge where its icon or its name would reach beyond
// the design area, so both are always seen (and pictured, and found by the
// diagram). A device not named yet counts the width of its icon alone.
struct Place {
    double x = 0;
    double y = 0;
};
Place device_place(double px, double py, std::string_view host);
// True when (px, py) lies strictly inside the icon at (x, y): a press or a
// drop there is on the device.
bool on_icon(int x, int y, double px, double py);

struct Point {
    int x = 0;
    int y = 0;
};
// A cable end lies on a device when it lies in its icon, its edges
// included. A cable drawn in the window ends strictly inside (where the
// presses were), a file may end one on the edge: reading a design, moving a
// device, pulling one in at Open and placing labels all go by this one rule,
// so what a file may hold moves with its device and is saved as it may be.
bool end_on_icon(Point icon, double px, double py);
// Which end of the cable from (x1, y1) to (x2, y2), joining the device at
// `own` to the one at `far`, is own's: the first when it lies on own and the
// second on far, else the second when they lie the other way round; none
// when neither way holds.
enum class CableEnd { none, first, second };
CableEnd end_of(Point own, Point far, int x1, int y1, int x2, int y2);
// Moves own's end of that cable (as end_of finds it) along with own from
// `from` to `to`: by the same whole pixels, so it stays where it lies on
// the icon.
void follow_device(Point from, Point to, Point far, int& x1, int& y1, int& x2, int& y2);
// The least distance between two devices, across and down: a device may not
// stand closer than this to another in both directions at once.
inline constexpr int kDeviceSpacing = 40;
// True when a device at (x, y) would stand too near the one at (other_x,
// other_y), on whichever side.
bool too_near(double x, double y, int other_x, int other_y);

// What a device covers on the canvas: its icon, and its name below it.
LabelBox icon_box(const CanvasDevice& d);
LabelBox name_box(const CanvasDevice& d);
// The text printed below a device's icon.
const std::string& printed_name(const CanvasDevice& d);

// Shortens the printed name of each device whose name would run into a
// device standing to its right (its icon, or the name below it; kNameGap
// short of it) or past the design area's right edge, by the rule of
// fitted_names (name_fitting.h): cut with "..", and told apart from every
// other as far as the room allows; the devices' places stay. Names are
// printed over icons, so one standing just above another's icon stays
// whole.
void fit_names(std::vector<CanvasDevice>& devices);

// The box a label takes: its text with kLabelPad pixels either side.
inline constexpr int kLabelPad = 3;
LabelBox label_box(const CanvasLabel& l);

}  // namespace trallis::designer
