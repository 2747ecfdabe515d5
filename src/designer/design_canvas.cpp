#include "designer/design_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "designer/name_fitting.h"
#include "platform/text_util.h"

namespace trallis::designer {

namespace {

// The canvas font's size in pixels.
constexpr int kFontPixels = 13;

// Advance widths of the printable ASCII characters, in thousandths of the
// font size, as Arial and the fonts that stand in for it share them.
// clang-format off
constexpr std::array<int, 95> kAdvance = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                 // 0-9
    278, 278, 584, 584, 584, 556, 1015,                                               // :;<=>?@
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                  // A-M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                  // N-Z
    278, 278, 278, 469, 556, 333,                                                     // [\]^_`
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                  // a-m
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                  // n-z
    334, 260, 334, 584,                                                               // {|}~
};
// clang-format on
// Any other byte counts as a full square.
constexpr int kWideAdvance = 1000;

}  // namespace

bool on_canvas(double px, double py) {
    return 0 <= px && px < kCanvasWidth && 0 <= py && py < kCanvasHeight;
}

int text_width(std::string_view text) {
    long thousandths = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        thousandths += u >= 32 && u < 127 ? kAdvance[u - 32] : kWideAdvance;
    }
    return static_cast<int>((thousandths * kFontPixels + 999) / 1000) + 1;
}

Place device_place(double px, double py, std::string_view host) {
    const int width = std::max(kIconSize, host.empty() ? 0 : text_width(host));
    const int height = kIconSize + kTextHeight;
    return {std::clamp(px, 0.0, double(kCanvasWidth - width)),
            std::clamp(py, 0.0, double(kCanvasHeight - height))};
}

bool on_icon(int x, int y, double px, double py) {
    return x < px && px < x + kIconSize && y < py && py < y + kIconSize;
}

bool end_on_icon(Point icon, double px, double py) {
    return icon.x <= px && px <= icon.x + kIconSize && icon.y <= py && py <= icon.y + kIconSize;
}

CableEnd end_of(Point own, Point far, int x1, int y1, int x2, int y2) {
    if (end_on_icon(own, x1, y1) && end_on_icon(far, x2, y2)) return CableEnd::first;
    if (end_on_icon(far, x1, y1) && end_on_icon(own, x2, y2)) return CableEnd::second;
    return CableEnd::none;
}

void follow_device(Point from, Point to, Point far, int& x1, int& y1, int& x2, int& y2) {
    const auto follow = [&](int& x, int& y) {
        x += to.x - from.x;
        y += to.y - from.y;
    };
    switch (end_of(from, far, x1, y1, x2, y2)) {
        case CableEnd::first: follow(x1, y1); break;
        case CableEnd::second: follow(x2, y2); break;
        case CableEnd::none: break;
    }
}

bool too_near(double x, double y, int other_x, int other_y) {
    return std::abs(x - other_x) < kDeviceSpacing && std::abs(y - other_y) < kDeviceSpacing;
}

LabelBox icon_box(const CanvasDevice& d) {
    return {double(d.x), double(d.y), kIconSize, kIconSize};
}

LabelBox name_box(const CanvasDevice& d) {
    return {double(d.x), double(d.y + kIconSize), double(text_width(printed_name(d))), kTextHeight};
}

const std::string& printed_name(const CanvasDevice& d) { return d.name ? *d.name : d.host; }

void fit_names(std::vector<CanvasDevice>& devices) {
    std::vector<std::string> hosts;
    std::vector<double> rooms;
    for (const CanvasDevice& d : devices) {
        // The room up to the area's right edge, and to the nearest device on
        // the right whose icon or name shares a row with the name (one a
        // whole spacing below reaches only under the name's foot).
        double room = std::min(text_width(d.host), kCanvasWidth - d.x);
        for (const CanvasDevice& o : devices)
            if (&o != &d && o.x > d.x && o.y < d.y + kDeviceSpacing && d.y < o.y + kTextHeight)
                room = std::min(room, o.x - d.x - kNameGap);
        hosts.push_back(d.host);
        rooms.push_back(room);
    }
    const std::vector<std::string> printed =
        fitted_names(hosts, rooms, [](std::string_view text) { return double(text_width(text)); });
    for (std::size_t i = 0; i < devices.size(); ++i)
        devices[i].name =
            printed[i] == devices[i].host ? std::nullopt : std::optional<std::string>(printed[i]);
}

LabelBox label_box(const CanvasLabel& l) {
    return {double(l.x - kLabelPad), double(l.y), double(text_width(l.text) + 2 * kLabelPad),
            kTextHeight};
}

}  // namespace trallis::designer
