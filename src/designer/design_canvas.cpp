#include "designer/design_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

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
// The room a label keeps on either side of its text.
constexpr int kLabelPad = 3;
// The rounds of laying out labels again with those left without a place first.
constexpr int kLayoutRounds = 3;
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

const std::string& printed_name(const CanvasDevice& d) { return d.name.empty() ? d.host : d.name; }

void fit_names(std::vector<CanvasDevice>& devices) {
    constexpr std::string_view kCut = "..";
    constexpr int kNameGap = 2;
    for (CanvasDevice& d : devices) {
        d.name.clear();
        // The room to the nearest device on the right whose icon or name
        // shares a row with the name (one a whole spacing below reaches
        // only under the name's foot).
        int room = text_width(d.host);
        for (const CanvasDevice& o : devices)
            if (&o != &d && o.x > d.x && o.y < d.y + kDeviceSpacing && d.y < o.y + kTextHeight)
                room = std::min(room, o.x - d.x - kNameGap);
        if (text_width(d.host) <= room) continue;
        std::size_t keep = d.host.size();
        while (keep > 1 && text_width(d.host.substr(0, keep) + std::string(kCut)) > room) --keep;
        d.name = d.host.substr(0, keep) + std::string(kCut);
    }
}

LabelBox label_box(const CanvasLabel& l) {
    return {double(l.x - kLabelPad), double(l.y), double(text_width(l.text) + 2 * kLabelPad),
            kTextHeight};
}

namespace {

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2); }

// Whether the label of `d` goes at the line's second end: the end that is
// d's by the rule of a cable end on a device, or else the end nearer to it.
bool at_second_end(const CableLine& line, const CanvasDevice& d, const CanvasDevice* far) {
    const Point own{d.x, d.y};
    const CableEnd end = far ? end_of(own, {far->x, far->y}, line.x1, line.y1, line.x2, line.y2)
                         : end_on_icon(own, line.x1, line.y1) ? CableEnd::first
                         : end_on_icon(own, line.x2, line.y2) ? CableEnd::second
                                                              : CableEnd::none;
    if (end != CableEnd::none) return end == CableEnd::second;
    const double cx = d.x + kIconSize / 2.0, cy = d.y + kIconSize / 2.0;
    return distance(line.x2, line.y2, cx, cy) < distance(line.x1, line.y1, cx, cy);
}

}  // namespace

std::vector<CanvasLabel> lay_out_labels(const Canvas& canvas, const std::vector<LabelEnd>& ends) {
    LabelScene scene;
    for (const CableLine& l : canvas.lines)
        scene.cables.push_back({double(l.x1), double(l.y1), double(l.x2), double(l.y2)});
    for (const CanvasDevice& d : canvas.devices) {
        scene.taken.push_back(icon_box(d));
        scene.taken.push_back(name_box(d));
    }
    // A stored label position of 0 across means no label: a label never
    // stands at the very left edge.
    scene.area = {1, 0, kCanvasWidth - 1, kCanvasHeight};
    // The ends that have their line and device, in the order given.
    struct Placing {
        std::size_t cable;
        bool second;
        const std::string* text;
    };
    std::vector<Placing> placing;
    const auto device_named = [&](const std::string& host) -> const CanvasDevice* {
        const auto d = std::find_if(canvas.devices.begin(), canvas.devices.end(),
                                    [&](const CanvasDevice& c) { return iequals(c.host, host); });
        return d == canvas.devices.end() ? nullptr : &*d;
    };
    for (const LabelEnd& end : ends) {
        if (end.cable < 1 || end.cable > static_cast<int>(canvas.lines.size())) continue;
        const CanvasDevice* device = device_named(end.host);
        if (!device) continue;
        const std::size_t cable = static_cast<std::size_t>(end.cable) - 1;
        placing.push_back({cable,
                           at_second_end(canvas.lines[cable], *device, device_named(end.far_host)),
                           &end.text});
    }
    // Places the labels in `order`, each against those placed before it.
    const auto lay_out = [&](const std::vector<std::size_t>& order) {
        LabelScene placed = scene;
        std::vector<CanvasLabel> labels(placing.size());
        for (const std::size_t i : order) {
            const Placing& p = placing[i];
            const LabelBox box = place_port_label(placed, p.cable, p.second,
                                                  text_width(*p.text) + 2 * kLabelPad, kTextHeight);
            // Whole pixels toward the top left: the box stays on the design
            // area, and the rule's gap keeps it apart from its neighbours.
            CanvasLabel& label = labels[i];
            label = {static_cast<int>(std::floor(box.x)) + kLabelPad,
                     static_cast<int>(std::floor(box.y)), *p.text};
            label.hidden = !reads_with_own_cable(placed, p.cable, p.second, label_box(label));
            // A label not drawn leaves its room to the others.
            if (!label.hidden) placed.labels.push_back(label_box(label));
        }
        return labels;
    };
    const auto hidden = [](const std::vector<CanvasLabel>& labels) {
        return std::count_if(labels.begin(), labels.end(),
                             [](const CanvasLabel& l) { return l.hidden; });
    };
    std::vector<std::size_t> order(placing.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<CanvasLabel> labels = lay_out(order);
    // Labels left without a place go first in another round, while that
    // leaves fewer without one.
    for (int round = 0; round < kLayoutRounds && hidden(labels) > 0; ++round) {
        std::stable_partition(order.begin(), order.end(),
                              [&](std::size_t i) { return labels[i].hidden; });
        std::vector<CanvasLabel> again = lay_out(order);
        if (hidden(again) >= hidden(labels)) break;
        labels = std::move(again);
    }
    return labels;
}

}  // namespace trallis::designer
