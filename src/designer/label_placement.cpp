#include "designer/label_placement.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>

namespace trallis::designer {

namespace {

// Room kept between a label and a taken box, and between a label and
// another cable.
constexpr double kTakenGap = 2;
constexpr double kCableGap = 1;
// The step of the walk along the cable, and of the search around its end.
constexpr double kStep = 2;
constexpr double kRingStep = 4;
constexpr double kFarthestRing = 240;
constexpr int kRingPoints = 24;

bool inside(const LabelBox& b, const LabelBox& area) {
    return b.x >= area.x && b.y >= area.y && b.x + b.w <= area.x + area.w &&
           b.y + b.h <= area.y + area.h;
}

bool clear(const LabelScene& scene, const LabelBox& b) {
    return inside(b, scene.area) &&
           std::none_of(scene.taken.begin(), scene.taken.end(),
                        [&](const LabelBox& t) { return boxes_meet(b, t, kTakenGap); });
}

bool crossed_by_another(const LabelScene& scene, std::size_t own, const LabelBox& b) {
    for (std::size_t i = 0; i < scene.cables.size(); ++i)
        if (i != own && line_crosses(scene.cables[i], grown(b, kCableGap))) return true;
    return false;
}

LabelBox centred(double cx, double cy, double w, double h) {
    return LabelBox{cx - w / 2, cy - h / 2, w, h};
}

}  // namespace

bool boxes_meet(const LabelBox& a, const LabelBox& b, double gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

// Liang-Barsky clipping of the segment against the box.
bool line_crosses(const LabelLine& l, const LabelBox& b) {
    double t0 = 0, t1 = 1;
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.x1 - b.x, b.x + b.w - l.x1, l.y1 - b.y, b.y + b.h - l.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

LabelBox grown(const LabelBox& b, double by) {
    return LabelBox{b.x - by, b.y - by, b.w + 2 * by, b.h + 2 * by};
}

LabelBox place_port_label(const LabelScene& scene, std::size_t own, bool at_second_end, double w,
                          double h) {
    assert(own < scene.cables.size());
    const LabelLine& line = scene.cables[own];
    const double sx = at_second_end ? line.x2 : line.x1, sy = at_second_end ? line.y2 : line.y1;
    const double ex = at_second_end ? line.x1 : line.x2, ey = at_second_end ? line.y1 : line.y2;
    const double length = std::max(std::hypot(ex - sx, ey - sy), 1.0);
    const double ux = (ex - sx) / length, uy = (ey - sy) / length;

    // 1 and 2: on the cable.
    std::optional<LabelBox> first_clear;
    for (double along = 0; along <= length / 2; along += kStep) {
        const LabelBox box = centred(sx + ux * along, sy + uy * along, w, h);
        if (!clear(scene, box)) continue;
        if (!crossed_by_another(scene, own, box)) return box;
        if (!first_clear) first_clear = box;
    }
    if (first_clear) return *first_clear;

    // 3: beside it, the box's edge on the cable.
    const double nx = -uy, ny = ux;
    const double beside = (std::abs(nx) * w + std::abs(ny) * h) / 2 + kCableGap;
    for (double along = 0; along <= length / 2; along += kStep)
        for (const double side : {1.0, -1.0}) {
            const LabelBox box = centred(sx + ux * along + side * nx * beside,
                                         sy + uy * along + side * ny * beside, w, h);
            if (clear(scene, box)) return box;
        }

    // 4: around the end.
    for (double r = kRingStep; r <= kFarthestRing; r += kRingStep)
        for (int k = 0; k < kRingPoints; ++k) {
            const double a = 2 * std::numbers::pi * k / kRingPoints;
            const LabelBox box = centred(sx + r * std::cos(a), sy + r * std::sin(a), w, h);
            if (clear(scene, box)) return box;
        }
    return centred(sx, sy, w, h);
}

}  // namespace trallis::designer
