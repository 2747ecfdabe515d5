#include "designer/label_placement.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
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

// The stretches [t0, t1] of a line (as parts of its length), in the order
// of their starts: how covered_part sums them.
using Spans = std::vector<std::pair<double, double>>;
double covered_by(Spans spans) {
    std::sort(spans.begin(), spans.end());
    double covered = 0, reach = 0;
    for (const auto& [t0, t1] : spans) {
        const double from = std::max(t0, reach);
        if (t1 > from) covered += t1 - from;
        reach = std::max(reach, t1);
    }
    return covered;
}

}  // namespace

double covered_part(const LabelLine& l, const std::vector<LabelBox>& boxes) {
    Spans spans;
    for (const LabelBox& b : boxes)
        if (auto s = clipped(l, b)) spans.push_back(*s);
    return covered_by(std::move(spans));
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
    const double to_this =
        at_second_end ? std::hypot(cx - l.x2, cy - l.y2) : std::hypot(cx - l.x1, cy - l.y1);
    const double to_other =
        at_second_end ? std::hypot(cx - l.x1, cy - l.y1) : std::hypot(cx - l.x2, cy - l.y2);
    if (line_crosses(l, grown(b, kTakenGap))) return to_this < to_other;
    return to_this < kOffCableShare * to_other;
}

// The side of a cell of the field's index, in picture units.
constexpr double kCell = 32;
// Room kept where a bound is made whole, far above the error of the sums.
constexpr double kSlack = 1e-6;
// The most places a field keeps the free places of, per size of label.
constexpr double kMostRasterPlaces = 4e6;

// The circles around an end: the radius, and the cosine and sine of each
// point (the same numbers for every label); its points in arcs of a few,
// each with the least and most of their cosines and sines.
struct Arc {
    std::size_t first = 0, end = 0;
    double min_cos = 0, max_cos = 0, min_sin = 0, max_sin = 0;
};
constexpr std::size_t kArcPoints = 8;
struct Ring {
    double r = 0;
    std::vector<double> cos, sin;
    std::vector<Arc> arcs;
};
const std::vector<Ring>& rings() {
    static const std::vector<Ring> table = [] {
        std::vector<Ring> out;
        for (double r = kRingStep; r <= kFarthestRing; r += kRingStep) {
            const int points =
                std::max(kRingPoints, int(std::ceil(2 * std::numbers::pi * r / kRingGap)));
            Ring ring{r, {}, {}, {}};
            for (int k = 0; k < points; ++k) {
                const double a = 2 * std::numbers::pi * k / points;
                ring.cos.push_back(std::cos(a));
                ring.sin.push_back(std::sin(a));
            }
            for (std::size_t first = 0; first < ring.cos.size(); first += kArcPoints) {
                const std::size_t end = std::min(ring.cos.size(), first + kArcPoints);
                const auto [c0, c1] =
                    std::minmax_element(ring.cos.begin() + first, ring.cos.begin() + end);
                const auto [s0, s1] =
                    std::minmax_element(ring.sin.begin() + first, ring.sin.begin() + end);
                ring.arcs.push_back({first, end, *c0, *c1, *s0, *s1});
            }
            out.push_back(std::move(ring));
        }
        return out;
    }();
    return table;
}

// Lists of ids by the cells of the picture that their extents meet. Places
// beyond the cells count in the edge cells, so an extent and a query that
// meet share a cell wherever they lie.
class CellIndex {
public:
    CellIndex() = default;
    CellIndex(double x0, double y0, int cols, int rows)
        : x0_(x0),
          y0_(y0),
          cols_(cols),
          rows_(rows),
          cells_(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {}

    void insert(const LabelBox& extent, std::uint32_t id) {
        const Span s = span(extent);
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c) cells_[at(c, r)].push_back(id);
        if (id >= seen_.size()) seen_.resize(id + 1, 0);
    }
    void clear() {
        for (auto& cell : cells_) cell.clear();
    }
    // Calls `f` once with each id listed in a cell that `q` meets, until it
    // returns true; true when it did.
    template <class F>
    bool any(const LabelBox& q, F f) const {
        if (cells_.empty()) return false;
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        const Span s = span(q);
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                for (const std::uint32_t id : cells_[at(c, r)]) {
                    if (seen_[id] == stamp_) continue;
                    seen_[id] = stamp_;
                    if (f(id)) return true;
                }
        return false;
    }

private:
    struct Span {
        int c0, c1, r0, r1;
    };
    static int cell_of(double v, double origin, int count) {
        const double c = std::floor((v - origin) / kCell);
        if (!(c >= 0)) return 0;  // before the first, or not a number
        return c >= count - 1 ? count - 1 : static_cast<int>(c);
    }
    Span span(const LabelBox& q) const {
        return {cell_of(q.x, x0_, cols_), cell_of(q.x + q.w, x0_, cols_), cell_of(q.y, y0_, rows_),
                cell_of(q.y + q.h, y0_, rows_)};
    }
    std::size_t at(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(c);
    }

    double x0_ = 0, y0_ = 0;
    int cols_ = 0, rows_ = 0;
    std::vector<std::vector<std::uint32_t>> cells_;
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t stamp_ = 0;
};

LabelBox extent_of(const LabelLine& l) {
    const double x = std::min(l.x1, l.x2), y = std::min(l.y1, l.y2);
    return {x, y, std::max(l.x1, l.x2) - x, std::max(l.y1, l.y2) - y};
}

bool finite(const LabelBox& b) {
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.w) && std::isfinite(b.h);
}

// For labels of one size, the places (top-left corners, by whole units)
// where some box of that size may be clear of the taken boxes and inside
// the area: a place outside them is not clear, whatever else stands there.
class FreePlaces {
public:
    FreePlaces(const LabelScene& scene, double w, double h) {
        const LabelBox& a = scene.area;
        ox_ = std::floor(a.x);
        oy_ = std::floor(a.y);
        nx_ = std::max(0.0, std::floor(a.x + a.w - w + kSlack) - ox_ + 1);
        ny_ = std::max(0.0, std::floor(a.y + a.h - h + kSlack) - oy_ + 1);
        const auto nx = static_cast<std::size_t>(nx_), ny = static_cast<std::size_t>(ny_);
        // How many taken boxes no place of a cell escapes, by differences.
        std::vector<int> count((nx + 1) * (ny + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> int& {
            return count[j * (nx + 1) + i];
        };
        for (const LabelBox& t : scene.taken) {
            // A box at X meets t when t.x - w - gap < X < t.x + t.w + gap.
            const auto range = [&](double lo, double hi, double origin, double n) {
                const double first = std::max(0.0, std::floor(lo - origin + kSlack) + 1);
                const double last = std::min(n - 1, std::floor(hi - origin - kSlack) - 1);
                return std::pair{first, last};
            };
            const auto [i0, i1] = range(t.x - w - kTakenGap, t.x + t.w + kTakenGap, ox_, nx_);
            const auto [j0, j1] = range(t.y - h - kTakenGap, t.y + t.h + kTakenGap, oy_, ny_);
            if (i0 > i1 || j0 > j1) continue;
            const auto a0 = static_cast<std::size_t>(i0), a1 = static_cast<std::size_t>(i1) + 1;
            const auto b0 = static_cast<std::size_t>(j0), b1 = static_cast<std::size_t>(j1) + 1;
            ++at(a0, b0);
            --at(a1, b0);
            --at(a0, b1);
            ++at(a1, b1);
        }
        free_.assign(nx * ny, 0);
        for (std::size_t j = 0; j < ny; ++j)
            for (std::size_t i = 0; i < nx; ++i) {
                if (i > 0) at(i, j) += at(i - 1, j);
                if (j > 0) at(i, j) += at(i, j - 1);
                if (i > 0 && j > 0) at(i, j) -= at(i - 1, j - 1);
                free_[j * nx + i] = at(i, j) == 0;
            }
        sum_ = Sums(nx, ny, [&](std::size_t i, std::size_t j) { return free_[j * nx + i]; });
        // The same sums over blocks of cells, few enough to stay at hand.
        const std::size_t bx = (nx + kBlock - 1) / kBlock, by = (ny + kBlock - 1) / kBlock;
        blocks_ = Sums(bx, by, [&](std::size_t bi, std::size_t bj) {
            return sum_.of(bi * kBlock, bj * kBlock, std::min(nx, (bi + 1) * kBlock) - 1,
                           std::min(ny, (bj + 1) * kBlock) - 1);
        });
    }
    static bool worth_it(const LabelScene& scene, double w, double h) {
        const LabelBox& a = scene.area;
        return finite(a) && (a.w - w + 2) * (a.h - h + 2) <= kMostRasterPlaces;
    }
    // False when no box with its top-left corner at (x, y) is clear.
    bool may_be_free(double x, double y) const {
        const double i = std::floor(x - ox_), j = std::floor(y - oy_);
        if (!(i >= 0 && i < nx_ && j >= 0 && j < ny_)) return false;
        return free_[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx_) +
                     static_cast<std::size_t>(i)];
    }
    // False when no box with its top-left corner in [x0, x1] x [y0, y1] is
    // clear.
    bool any_free(double x0, double y0, double x1, double y1) const {
        const double i0 = std::max(0.0, std::floor(x0 - ox_));
        const double i1 = std::min(nx_ - 1, std::floor(x1 - ox_));
        const double j0 = std::max(0.0, std::floor(y0 - oy_));
        const double j1 = std::min(ny_ - 1, std::floor(y1 - oy_));
        if (!(i0 <= i1 && j0 <= j1)) return false;
        const auto a0 = static_cast<std::size_t>(i0), a1 = static_cast<std::size_t>(i1);
        const auto b0 = static_cast<std::size_t>(j0), b1 = static_cast<std::size_t>(j1);
        // The blocks hold every free cell of the range, and maybe more.
        return blocks_.of(a0 / kBlock, b0 / kBlock, a1 / kBlock, b1 / kBlock) > 0 &&
               sum_.of(a0, b0, a1, b1) > 0;
    }

private:
    // The side of a block of cells.
    static constexpr std::size_t kBlock = 8;
    // Sums of counts over rectangles of a grid, from sums to each corner.
    class Sums {
    public:
        Sums() = default;
        template <class F>
        Sums(std::size_t nx, std::size_t ny, F count) : nx1_(nx + 1), at_((nx + 1) * (ny + 1), 0) {
            for (std::size_t j = 0; j < ny; ++j)
                for (std::size_t i = 0; i < nx; ++i)
                    at_[(j + 1) * nx1_ + i + 1] = at_[j * nx1_ + i + 1] + at_[(j + 1) * nx1_ + i] -
                                                  at_[j * nx1_ + i] +
                                                  static_cast<std::uint32_t>(count(i, j));
        }
        // The sum over [i0, i1] x [j0, j1].
        std::uint32_t of(std::size_t i0, std::size_t j0, std::size_t i1, std::size_t j1) const {
            return at_[(j1 + 1) * nx1_ + i1 + 1] - at_[j0 * nx1_ + i1 + 1] -
                   at_[(j1 + 1) * nx1_ + i0] + at_[j0 * nx1_ + i0];
        }

    private:
        std::size_t nx1_ = 0;
        std::vector<std::uint32_t> at_;
    };

    double ox_ = 0, oy_ = 0, nx_ = 0, ny_ = 0;
    std::vector<std::uint8_t> free_;
    Sums sum_, blocks_;
};

}  // namespace

void LabelReach::take(const LabelBox& b) {
    if (!any) {
        area = b;
        any = true;
        return;
    }
    const double x0 = std::min(area.x, b.x), y0 = std::min(area.y, b.y);
    const double x1 = std::max(area.x + area.w, b.x + b.w);
    const double y1 = std::max(area.y + area.h, b.y + b.h);
    area = {x0, y0, x1 - x0, y1 - y0};
}

struct LabelField::Index {
    CellIndex taken, labels, cables;
    std::map<std::pair<double, double>, std::unique_ptr<FreePlaces>> free_places;

    // The free places of labels w x h, where they are worth keeping.
    const FreePlaces* free_for(const LabelScene& scene, double w, double h) {
        if (!FreePlaces::worth_it(scene, w, h)) return nullptr;
        auto& kept = free_places[{w, h}];
        if (!kept) kept = std::make_unique<FreePlaces>(scene, w, h);
        return kept.get();
    }
};

LabelField::LabelField(LabelScene scene)
    : scene_(std::move(scene)), index_(std::make_unique<Index>()) {
    // The cells cover what the scene holds; what comes later beyond them
    // counts in the edge cells.
    LabelReach bounds;
    for (const LabelLine& l : scene_.cables) bounds.take(extent_of(l));
    for (const LabelBox& b : scene_.taken) bounds.take(b);
    for (const LabelBox& b : scene_.labels) bounds.take(b);
    if (finite(scene_.area)) bounds.take(scene_.area);
    if (!bounds.any || !finite(bounds.area)) bounds.area = {0, 0, 0, 0};
    const int cols = static_cast<int>(std::min(1024.0, std::floor(bounds.area.w / kCell) + 1));
    const int rows = static_cast<int>(std::min(1024.0, std::floor(bounds.area.h / kCell) + 1));
    for (CellIndex* cells : {&index_->taken, &index_->labels, &index_->cables})
        *cells = CellIndex(bounds.area.x, bounds.area.y, cols, rows);
    for (std::size_t i = 0; i < scene_.taken.size(); ++i)
        index_->taken.insert(scene_.taken[i], static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < scene_.labels.size(); ++i)
        index_->labels.insert(scene_.labels[i], static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < scene_.cables.size(); ++i)
        index_->cables.insert(extent_of(scene_.cables[i]), static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < scene_.cables.size(); ++i) seen_.push_back(seen_stretch_of(i));
}

LabelField::~LabelField() = default;

void LabelField::add_label(const LabelBox& b) {
    index_->labels.insert(b, static_cast<std::uint32_t>(scene_.labels.size()));
    scene_.labels.push_back(b);
}

void LabelField::clear_labels() {
    scene_.labels.clear();
    index_->labels.clear();
}

void LabelField::add_taken(const LabelBox& b) {
    index_->taken.insert(b, static_cast<std::uint32_t>(scene_.taken.size()));
    scene_.taken.push_back(b);
    index_->free_places.clear();
    // The box may hide the end of a cable.
    index_->cables.any(b, [&](std::uint32_t i) {
        seen_[i] = seen_stretch_of(i);
        return false;
    });
}

// As seen_stretch, over the taken boxes that hold an end.
std::pair<double, double> LabelField::seen_stretch_of(std::size_t i) const {
    const LabelLine& l = scene_.cables[i];
    const auto contains = [](const LabelBox& b, double x, double y) {
        return b.x <= x && x <= b.x + b.w && b.y <= y && y <= b.y + b.h;
    };
    double t0 = 0, t1 = 1;
    const auto at_end = [&](std::uint32_t id) {
        const LabelBox& b = scene_.taken[id];
        const auto span = clipped(l, b);
        if (!span) return false;
        if (contains(b, l.x1, l.y1)) t0 = std::max(t0, span->second);
        if (contains(b, l.x2, l.y2)) t1 = std::min(t1, span->first);
        return false;
    };
    index_->taken.any({l.x1, l.y1, 0, 0}, at_end);
    index_->taken.any({l.x2, l.y2, 0, 0}, at_end);
    if (t0 >= t1) return {0, 1};
    return {t0, t1};
}

bool LabelField::clear(const LabelBox& b) const {
    if (!inside(b, scene_.area)) return false;
    const LabelBox near = grown(b, kTakenGap);
    const auto meets_taken = [&](std::uint32_t i) {
        return boxes_meet(b, scene_.taken[i], kTakenGap);
    };
    const auto meets_label = [&](std::uint32_t i) {
        return boxes_meet(b, scene_.labels[i], kTakenGap);
    };
    return !index_->taken.any(near, meets_taken) && !index_->labels.any(near, meets_label);
}

bool LabelField::crossed_by_another(std::size_t own, const LabelBox& b) const {
    const LabelBox near = grown(b, kCrossGap);
    return index_->cables.any(near, [&](std::uint32_t i) {
        return i != own && line_crosses(scene_.cables[i], near);
    });
}

// True when the centre of `b` lies nearer to what is seen of cable `own`
// than to what is seen of any other: no other comes within the distance to
// its own and the margin.
bool LabelField::nearest_to_own(std::size_t own, const LabelBox& b, LabelReach* reach) const {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const auto to = [&](std::size_t i) {
        return distance_to(scene_.cables[i], seen_[i].first, seen_[i].second, cx, cy);
    };
    const double within = to(own) + kNearerBy;
    const LabelBox around{cx - within, cy - within, 2 * within, 2 * within};
    if (reach) reach->take(around);
    const auto nearer = [&](std::uint32_t i) { return i != own && to(i) < within; };
    // The cables of the cells around the centre first: one of them is
    // likeliest to be nearer.
    const double close = std::min(within, kCell);
    return !index_->cables.any({cx - close, cy - close, 2 * close, 2 * close}, nearer) &&
           !index_->cables.any(around, nearer);
}

bool LabelField::reads_with_own_cable(std::size_t own, bool at_second_end, const LabelBox& b,
                                      LabelReach* reach) const {
    if (!reads_with_end(scene_.cables[own], at_second_end, b)) return false;
    if (reach) reach->take(grown(b, kCrossGap));
    return !crossed_by_another(own, b) && nearest_to_own(own, b, reach);
}

LabelBox LabelField::place(std::size_t own, bool at_second_end, double w, double h,
                           LabelReach* reach) const {
    assert(own < scene_.cables.size());
    const LabelLine& line = scene_.cables[own];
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
    const FreePlaces* free = index_->free_for(scene_, w, h);
    // No place the search could try is clear: the box centred on the end.
    // The centres it tries lie on the cable's first half (and beside it)
    // and within the farthest circle around the end.
    {
        const double mx = sx + ux * length / 2, my = sy + uy * length / 2;
        const double cx0 = std::min({sx - kFarthestRing, mx - beside, sx - beside});
        const double cx1 = std::max({sx + kFarthestRing, mx + beside, sx + beside});
        const double cy0 = std::min({sy - kFarthestRing, my - beside, sy - beside});
        const double cy1 = std::max({sy + kFarthestRing, my + beside, sy + beside});
        const double x0 = cx0 - w / 2 - 1, x1 = cx1 - w / 2 + 1;
        const double y0 = cy0 - h / 2 - 1, y1 = cy1 - h / 2 + 1;
        if (free && !free->any_free(x0, y0, x1, y1)) {
            if (reach) reach->take(grown({x0, y0, x1 - x0 + w, y1 - y0 + h}, kTakenGap));
            return on_area(centred(sx, sy, w, h));
        }
    }
    // What the tests of a place look at: the boxes and the cables near it.
    constexpr double kNear = std::max(kTakenGap, kCrossGap);
    const auto is_clear = [&](const LabelBox& b) {
        if (free && !free->may_be_free(b.x, b.y)) return false;
        return clear(b);
    };
    // Clear of every box and of the other cables, and read with its own
    // cable: nearer to it than to any other.
    const auto own_place = [&](const LabelBox& b) {
        if (reach) reach->take(grown(b, kNear));
        return is_clear(b) && !crossed_by_another(own, b) && nearest_to_own(own, b, reach);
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
    // What hides the cable already: the taken boxes and the labels that
    // cross it, found once.
    std::optional<Spans> taken_spans, label_spans;
    double symbols_part = 0;
    const auto in_view = [&](const LabelBox& box) {
        if (!taken_spans) {
            taken_spans.emplace();
            label_spans.emplace();
            const LabelBox along = extent_of(line);
            index_->taken.any(along, [&](std::uint32_t i) {
                if (auto span = clipped(line, scene_.taken[i])) taken_spans->push_back(*span);
                return false;
            });
            index_->labels.any(along, [&](std::uint32_t i) {
                if (auto span = clipped(line, scene_.labels[i])) label_spans->push_back(*span);
                return false;
            });
            symbols_part = covered_by(*taken_spans);
        }
        Spans all = *taken_spans;
        all.insert(all.end(), label_spans->begin(), label_spans->end());
        if (auto span = clipped(line, box)) all.push_back(*span);
        const double shown_part = 1 - covered_by(std::move(all));
        return shown_part >= (1 - symbols_part) * kShownPart;
    };
    if (auto box = first_on(in_view)) return *box;
    if (auto box = first_beside()) return *box;

    // Around the end, nearest first, in one sweep: the best of
    //   0 touching its cable as in 1, on this end's half;
    //   1 off its cable (too short to hold it), clearly nearer this end
    //     than the other, as near to the cable as it can stand;
    //   2 anywhere clear.
    const auto off_own = [&](const LabelBox& b) { return box_distance(line, seen_[own], b); };
    std::array<std::optional<LabelBox>, 3> best;
    std::array<double, 3> best_off{};
    // A place touching the cable on this end's half lies within this reach;
    // one off the cable as near to it as another, within a label's size
    // beyond.
    const double touch_reach = length / 2 + w + h;
    for (const Ring& ring : rings()) {
        const double r = ring.r;
        if (best[0]) break;
        if (best[1] && r > touch_reach + w + h) break;
        for (const Arc& arc : ring.arcs) {
            if (best[0]) break;
            // The corners of the arc's places, and all they cover; an arc
            // with no free place holds no clear one.
            const double x0 = sx + r * arc.min_cos - w / 2, x1 = sx + r * arc.max_cos - w / 2;
            const double y0 = sy + r * arc.min_sin - h / 2, y1 = sy + r * arc.max_sin - h / 2;
            if (reach) reach->take(grown({x0, y0, x1 - x0 + w, y1 - y0 + h}, kNear + 1));
            if (free && !free->any_free(x0 - 1, y0 - 1, x1 + 1, y1 + 1)) continue;
            for (std::size_t k = arc.first; k < arc.end && !best[0]; ++k) {
                const LabelBox box = centred(sx + r * ring.cos[k], sy + r * ring.sin[k], w, h);
                if (!is_clear(box)) continue;
                std::size_t tier = 2;
                if (reads_with_end(line, at_second_end, box) && !crossed_by_another(own, box) &&
                    nearest_to_own(own, box, reach))
                    tier = line_crosses(line, grown(box, kCableGap)) && in_view(box) ? 0 : 1;
                const double off = tier == 1 ? off_own(box) : 0;
                if (!best[tier] || off < best_off[tier] - 0.5) {
                    best[tier] = box;
                    best_off[tier] = off;
                }
            }
        }
    }
    for (const auto& box : best)
        if (box) return *box;
    return on_area(centred(sx, sy, w, h));
}

LabelBox LabelField::on_area(LabelBox b) const {
    const LabelBox& a = scene_.area;
    if (finite(a) && b.w <= a.w && b.h <= a.h) {
        b.x = std::clamp(b.x, a.x, a.x + a.w - b.w);
        b.y = std::clamp(b.y, a.y, a.y + a.h - b.h);
    }
    return b;
}

bool LabelField::stands_clear(const LabelBox& b, LabelReach* reach) const {
    if (reach) reach->take(b);
    const auto meets_taken = [&](std::uint32_t i) { return boxes_meet(b, scene_.taken[i]); };
    const auto meets_label = [&](std::uint32_t i) { return boxes_meet(b, scene_.labels[i]); };
    return inside(b, scene_.area) && !index_->taken.any(b, meets_taken) &&
           !index_->labels.any(b, meets_label);
}

bool reads_with_own_cable(const LabelScene& scene, std::size_t own, bool at_second_end,
                          const LabelBox& b) {
    return LabelField(scene).reads_with_own_cable(own, at_second_end, b);
}

LabelBox place_port_label(const LabelScene& scene, std::size_t own, bool at_second_end, double w,
                          double h) {
    return LabelField(scene).place(own, at_second_end, w, h);
}

}  // namespace trallis::designer
