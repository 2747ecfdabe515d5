#include "designer/label_placement.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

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
// The least part of what symbols and names leave of a cable in view that
// the labels on it leave.
constexpr double kShownPart = 1.0 / 3;

bool inside(const LabelBox& b, const LabelBox& area) {
    return b.x >= area.x && b.y >= area.y && b.x + b.w <= area.x + area.w &&
           b.y + b.h <= area.y + area.h;
}

bool clear(const LabelScene& scene, const LabelBox& b) {
    const auto meets = [&](const LabelBox& t) { return boxes_meet(b, t, kTakenGap); };
    return inside(b, scene.area) && std::none_of(scene.taken.begin(), scene.taken.end(), meets) &&
           std::none_of(scene.labels.begin(), scene.labels.end(), meets);
}

bool crossed_by_another(const LabelScene& scene, std::size_t own, const LabelBox& b) {
    for (std::size_t i = 0; i < scene.cables.size(); ++i)
        if (i != own && line_crosses(scene.cables[i], grown(b, kCableGap))) return true;
    return false;
}

LabelBox centred(double cx, double cy, double w, double h) {
    return LabelBox{cx - w / 2, cy - h / 2, w, h};
}

// The stretch [t0, t1] of the segment (as parts of its length) within the
// box, if any (Liang-Barsky clipping).
std::optional<std::pair<double, double>> clipped(const LabelLine& l, const LabelBox& b) {
    double t0 = 0, t1 = 1;
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.x1 - b.x, b.x + b.w - l.x1, l.y1 - b.y, b.y + b.h - l.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    return std::pair{t0, t1};
}

// True when, with `box` added to the labels, the labels on cable `own`
// hide no more than half of what the symbols and names leave in view
// (`symbols_part`: the part of the cable they cover).
bool leaves_cable_in_view(const LabelScene& scene, std::size_t own, double symbols_part,
                          const LabelBox& box) {
    std::vector<LabelBox> all = scene.taken;
    all.insert(all.end(), scene.labels.begin(), scene.labels.end());
    all.push_back(box);
    const double shown_part = 1 - covered_part(scene.cables[own], all);
    return shown_part >= (1 - symbols_part) * kShownPart;
}

}  // namespace

double covered_part(const LabelLine& l, const std::vector<LabelBox>& boxes) {
    std::vector<std::pair<double, double>> spans;
    for (const LabelBox& b : boxes)
        if (auto s = clipped(l, b)) spans.push_back(*s);
    std::sort(spans.begin(), spans.end());
    double covered = 0, reach = 0;
    for (const auto& [t0, t1] : spans) {
        const double from = std::max(t0, reach);
        if (t1 > from) covered += t1 - from;
        reach = std::max(reach, t1);
    }
    return covered;
}

bool boxes_meet(const LabelBox& a, const LabelBox& b, double gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

bool line_crosses(const LabelLine& l, const LabelBox& b) { return clipped(l, b).has_value(); }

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

    const double nx = -uy, ny = ux;
    const double beside = (std::abs(nx) * w + std::abs(ny) * h) / 2 + kCableGap;
    const auto on_cable = [&](double along) {
        return centred(sx + ux * along, sy + uy * along, w, h);
    };
    const auto beside_cable = [&](double along, double side) {
        return centred(sx + ux * along + side * nx * beside, sy + uy * along + side * ny * beside,
                       w, h);
    };
    // The first place on the cable, or beside it, that passes `fits`.
    const auto first_on = [&](auto fits) -> std::optional<LabelBox> {
        for (double along = 0; along <= length / 2; along += kStep)
            if (const LabelBox box = on_cable(along); clear(scene, box) && fits(box)) return box;
        return std::nullopt;
    };
    const auto first_beside = [&](auto fits) -> std::optional<LabelBox> {
        for (double along = 0; along <= length / 2; along += kStep)
            for (const double side : {1.0, -1.0})
                if (const LabelBox box = beside_cable(along, side); clear(scene, box) && fits(box))
                    return box;
        return std::nullopt;
    };
    const auto alone = [&](const LabelBox& box) { return !crossed_by_another(scene, own, box); };
    const double symbols_part = covered_part(line, scene.taken);
    const auto in_view = [&](const LabelBox& box) {
        return leaves_cable_in_view(scene, own, symbols_part, box);
    };
    if (auto box = first_on([&](const LabelBox& b) { return alone(b) && in_view(b); })) return *box;
    if (auto box = first_beside(alone)) return *box;
    if (auto box = first_on(in_view)) return *box;
    if (auto box = first_beside([](const LabelBox&) { return true; })) return *box;
    if (auto box = first_on([](const LabelBox&) { return true; })) return *box;

    // 5: around the end, touching the cable and no other, then crossed by
    // no cable, then anywhere clear.
    const auto first_around = [&](auto fits) -> std::optional<LabelBox> {
        for (double r = kRingStep; r <= kFarthestRing; r += kRingStep)
            for (int k = 0; k < kRingPoints; ++k) {
                const double a = 2 * std::numbers::pi * k / kRingPoints;
                const LabelBox box = centred(sx + r * std::cos(a), sy + r * std::sin(a), w, h);
                if (clear(scene, box) && fits(box)) return box;
            }
        return std::nullopt;
    };
    const auto touches_own = [&](const LabelBox& b) {
        return line_crosses(line, grown(b, kCableGap));
    };
    const auto nearer_own_end = [&](const LabelBox& b) {
        const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        return std::hypot(cx - sx, cy - sy) <= std::hypot(cx - ex, cy - ey);
    };
    if (auto box = first_around([&](const LabelBox& b) {
            return touches_own(b) && nearer_own_end(b) && alone(b) && in_view(b);
        }))
        return *box;
    if (auto box = first_around([&](const LabelBox& b) { return alone(b) && !touches_own(b); }))
        return *box;
    if (auto box = first_around([](const LabelBox&) { return true; })) return *box;
    return centred(sx, sy, w, h);
}

}  // namespace trallis::designer
