#include "designer/label_placement.h"

#include <algorithm>
#include <array>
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
// The room by which a label keeps off another cable, and by which its
// centre lies nearer its own cable than any other: enough that a place
// rounded to whole pixels keeps both.
constexpr double kCrossGap = 2;
constexpr double kNearerBy = 2;
// Off its cable, a label stands at most this part as far from its own end
// as from the other.
constexpr double kOffCableShare = 0.8;
// The step of the walk along the cable, and of the search around its end.
constexpr double kStep = 2;
constexpr double kRingStep = 4;
constexpr double kFarthestRing = 240;
constexpr int kRingPoints = 24;
// The most room between two points of a circle around the end.
constexpr double kRingGap = 6;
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
        if (i != own && line_crosses(scene.cables[i], grown(b, kCrossGap))) return true;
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

namespace {

// The distance from (px, py) to the stretch [t0, t1] of the line.
double distance_to(const LabelLine& l, double t0, double t1, double px, double py) {
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - l.x1) * dx + (py - l.y1) * dy) / length2 : 0;
    t = std::clamp(t, t0, t1);
    return std::hypot(l.x1 + t * dx - px, l.y1 + t * dy - py);
}

// The stretch of a cable that is seen: what lies beyond the boxes its ends
// stand in (the symbols a cable is drawn under). The whole line when they
// leave nothing.
std::pair<double, double> seen_stretch(const LabelLine& l, const std::vector<LabelBox>& taken) {
    const auto contains = [](const LabelBox& b, double x, double y) {
        return b.x <= x && x <= b.x + b.w && b.y <= y && y <= b.y + b.h;
    };
    double t0 = 0, t1 = 1;
    for (const LabelBox& b : taken) {
        const auto span = clipped(l, b);
        if (!span) continue;
        if (contains(b, l.x1, l.y1)) t0 = std::max(t0, span->second);
        if (contains(b, l.x2, l.y2)) t1 = std::min(t1, span->first);
    }
    if (t0 >= t1) return {0, 1};
    return {t0, t1};
}

// The distance between the stretch [t0, t1] of the line and the box.
double box_distance(const LabelLine& l, std::pair<double, double> stretch, const LabelBox& b) {
    const auto [t0, t1] = stretch;
    const LabelLine part{l.x1 + t0 * (l.x2 - l.x1), l.y1 + t0 * (l.y2 - l.y1),
                         l.x1 + t1 * (l.x2 - l.x1), l.y1 + t1 * (l.y2 - l.y1)};
    if (clipped(part, b)) return 0;
    double d = std::numeric_limits<double>::infinity();
    for (const double cx : {b.x, b.x + b.w})
        for (const double cy : {b.y, b.y + b.h}) d = std::min(d, distance_to(part, 0, 1, cx, cy));
    for (const auto& [px, py] : {std::pair{part.x1, part.y1}, std::pair{part.x2, part.y2}}) {
        const double dx = std::max({b.x - px, 0.0, px - (b.x + b.w)});
        const double dy = std::max({b.y - py, 0.0, py - (b.y + b.h)});
        d = std::min(d, std::hypot(dx, dy));
    }
    return d;
}

// True when the label `b` reads as the port of the end of `l` it belongs
// to: on the cable, on that end's half; off it, clearly nearer that end.
bool reads_with_end(const LabelLine& l, bool at_second_end, const LabelBox& b) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double to_this = at_second_end ? std::hypot(cx - l.x2, cy - l.y2)
                                         : std::hypot(cx - l.x1, cy - l.y1);
    const double to_other = at_second_end ? std::hypot(cx - l.x1, cy - l.y1)
                                          : std::hypot(cx - l.x2, cy - l.y2);
    if (line_crosses(l, grown(b, kTakenGap))) return to_this < to_other;
    return to_this < kOffCableShare * to_other;
}

// The seen stretch of every cable of the scene.
using Stretches = std::vector<std::pair<double, double>>;
Stretches seen_stretches(const LabelScene& scene) {
    Stretches out;
    for (const LabelLine& l : scene.cables) out.push_back(seen_stretch(l, scene.taken));
    return out;
}

// True when the centre of `b` lies nearer to what is seen of cable `own`
// than to what is seen of any other.
bool nearest_to_own(const LabelScene& scene, const Stretches& seen, std::size_t own,
                    const LabelBox& b) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const auto to = [&](std::size_t i) {
        return distance_to(scene.cables[i], seen[i].first, seen[i].second, cx, cy);
    };
    const double to_own = to(own);
    for (std::size_t i = 0; i < scene.cables.size(); ++i)
        if (i != own && to(i) < to_own + kNearerBy) return false;
    return true;
}

}  // namespace

bool reads_with_own_cable(const LabelScene& scene, std::size_t own, bool at_second_end,
                          const LabelBox& b) {
    return reads_with_end(scene.cables[own], at_second_end, b) &&
           !crossed_by_another(scene, own, b) &&
           nearest_to_own(scene, seen_stretches(scene), own, b);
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
    // Clear of every box and of the other cables, and read with its own
    // cable: nearer to it than to any other.
    const Stretches seen = seen_stretches(scene);
    const auto own_place = [&](const LabelBox& b) {
        return clear(scene, b) && !crossed_by_another(scene, own, b) &&
               nearest_to_own(scene, seen, own, b);
    };
    // The first place on the cable, or beside it, that passes `fits`.
    const auto first_on = [&](auto fits) -> std::optional<LabelBox> {
        for (double along = 0; along <= length / 2; along += kStep)
            if (const LabelBox box = on_cable(along); own_place(box) && fits(box)) return box;
        return std::nullopt;
    };
    const auto first_beside = [&]() -> std::optional<LabelBox> {
        for (double along = 0; along <= length / 2; along += kStep)
            for (const double side : {1.0, -1.0})
                if (const LabelBox box = beside_cable(along, side); own_place(box)) return box;
        return std::nullopt;
    };
    const double symbols_part = covered_part(line, scene.taken);
    const auto in_view = [&](const LabelBox& box) {
        return leaves_cable_in_view(scene, own, symbols_part, box);
    };
    if (auto box = first_on(in_view)) return *box;
    if (auto box = first_beside()) return *box;

    // Around the end, nearest first, in one sweep: the best of
    //   0 touching its cable as in 1, on this end's half;
    //   1 off its cable (too short to hold it), clearly nearer this end
    //     than the other, as near to the cable as it can stand;
    //   2 anywhere clear.
    const auto off_own = [&](const LabelBox& b) { return box_distance(line, seen[own], b); };
    std::array<std::optional<LabelBox>, 3> best;
    std::array<double, 3> best_off{};
    // A place touching the cable on this end's half lies within this reach;
    // one off the cable as near to it as another, within a label's size
    // beyond.
    const double touch_reach = length / 2 + w + h;
    for (double r = kRingStep; r <= kFarthestRing && !best[0]; r += kRingStep) {
        if (best[1] && r > touch_reach + w + h) break;
        const int points = std::max(kRingPoints, int(std::ceil(2 * std::numbers::pi * r / kRingGap)));
        for (int k = 0; k < points && !best[0]; ++k) {
            const double a = 2 * std::numbers::pi * k / points;
            const LabelBox box = centred(sx + r * std::cos(a), sy + r * std::sin(a), w, h);
            if (!clear(scene, box)) continue;
            std::size_t tier = 2;
            if (!crossed_by_another(scene, own, box) && nearest_to_own(scene, seen, own, box) &&
                reads_with_end(line, at_second_end, box))
                tier = line_crosses(line, grown(box, kCableGap)) && in_view(box) ? 0 : 1;
            const double off = tier == 1 ? off_own(box) : 0;
            if (!best[tier] || off < best_off[tier] - 0.5) {
                best[tier] = box;
                best_off[tier] = off;
            }
        }
    }
    for (const auto& box : best)
        if (box) return *box;
    return centred(sx, sy, w, h);
}

}  // namespace trallis::designer
