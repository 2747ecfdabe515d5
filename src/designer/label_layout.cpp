#include "designer/label_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/text_util.h"

namespace trallis::designer {
namespace {

// The rounds of laying out labels again with those left without a place first.
constexpr int kLayoutRounds = 3;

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

LabelScene scene_of(const Canvas& canvas) {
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
    return scene;
}

const CanvasDevice* device_named(const Canvas& canvas, const std::string& host) {
    const auto d = std::find_if(canvas.devices.begin(), canvas.devices.end(),
                                [&](const CanvasDevice& c) { return iequals(c.host, host); });
    return d == canvas.devices.end() ? nullptr : &*d;
}

std::size_t hidden(const std::vector<CanvasLabel>& labels) {
    return static_cast<std::size_t>(
        std::count_if(labels.begin(), labels.end(), [](const CanvasLabel& l) { return l.hidden; }));
}

bool same(const LabelBox& a, const LabelBox& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool same(const LabelLine& a, const LabelLine& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
bool same(const CanvasLabel& a, const CanvasLabel& b) {
    return a.x == b.x && a.y == b.y && a.hidden == b.hidden;
}

// Boxes that overlap or touch.
bool touch(const LabelBox& a, const LabelBox& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// True when a change may move the label whose search is `reach`, its own
// cable `own`: a box or a line that changed within the reach, or a box
// that changed across its own cable (which it always looks at).
bool touched(const LabelReach& reach, const LabelLine& own, const std::vector<LabelBox>& boxes,
             const std::vector<LabelLine>& lines) {
    for (const LabelBox& b : boxes)
        if ((reach.any && touch(reach.area, b)) || line_crosses(own, b)) return true;
    if (reach.any)
        for (const LabelLine& l : lines)
            if (line_crosses(l, reach.area)) return true;
    return false;
}

}  // namespace

std::vector<CanvasLabel> lay_out_labels(const Canvas& canvas, const std::vector<LabelEnd>& ends) {
    return LabelLayout().update(canvas, ends);
}

const LabelLayout::Pass* LabelLayout::earlier_pass(const std::vector<std::size_t>& order) const {
    if (!last_) return nullptr;
    for (const Pass& p : last_->passes)
        if (p.order == order) return &p;
    return nullptr;
}

// Places the labels in `order`, each against those placed before it. With
// `changes`, a label of the last layout's pass in the same order keeps its
// place where no change, and no label placed otherwise than in that pass
// before it, touches its search: the place would come out as it did, since
// the search tests only what lies within its reach.
std::vector<CanvasLabel> LabelLayout::run(LabelField& field, const std::vector<Placing>& placing,
                                          const std::vector<std::size_t>& order,
                                          const Changes* changes, Memory& next) const {
    const Pass* before = changes ? earlier_pass(order) : nullptr;
    field.clear_labels();
    Pass pass{order, std::vector<CanvasLabel>(placing.size()),
              std::vector<LabelReach>(placing.size())};
    // The boxes of labels placed otherwise than before, as they were and as
    // they are.
    std::vector<LabelBox> moved = changes ? changes->boxes : std::vector<LabelBox>{};
    for (const std::size_t i : order) {
        const Placing& p = placing[i];
        const LabelLine& own = field.scene().cables[p.cable];
        CanvasLabel& label = pass.labels[i];
        LabelReach& reach = pass.reaches[i];
        const bool kept = before && last_->placing[i] == p && !changes->cable_changed[p.cable] &&
                          !touched(before->reaches[i], own, moved, changes->lines);
        if (kept) {
            label = before->labels[i];
            reach = before->reaches[i];
        } else {
            const LabelBox box = field.place(p.cable, p.second, text_width(p.text) + 2 * kLabelPad,
                                             kTextHeight, &reach);
            // Whole pixels toward the top left: the box stays on the design
            // area, and the rule's gap keeps it apart from its neighbours.
            label = {static_cast<int>(std::floor(box.x)) + kLabelPad,
                     static_cast<int>(std::floor(box.y)), p.text};
            // A label drawn stands clear of icons, names and the labels
            // before it, and reads with its own cable.
            const bool clear = field.stands_clear(label_box(label), &reach);
            label.hidden =
                !clear || !field.reads_with_own_cable(p.cable, p.second, label_box(label), &reach);
            if (before && !same(label, before->labels[i])) {
                if (!before->labels[i].hidden) moved.push_back(label_box(before->labels[i]));
                if (!label.hidden) moved.push_back(label_box(label));
            }
        }
        // A label not drawn leaves its room to the others.
        if (!label.hidden) field.add_label(label_box(label));
    }
    next.passes.push_back(std::move(pass));
    return next.passes.back().labels;
}

std::vector<CanvasLabel> LabelLayout::update(const Canvas& canvas,
                                             const std::vector<LabelEnd>& ends) {
    LabelField field(scene_of(canvas));
    const LabelScene& scene = field.scene();
    // The ends that have their line and device, in the order given.
    std::vector<Placing> placing;
    for (const LabelEnd& end : ends) {
        if (end.cable < 1 || end.cable > static_cast<int>(canvas.lines.size())) continue;
        const CanvasDevice* device = device_named(canvas, end.host);
        if (!device) continue;
        const std::size_t cable = static_cast<std::size_t>(end.cable) - 1;
        placing.push_back(
            {cable, at_second_end(canvas.lines[cable], *device, device_named(canvas, end.far_host)),
             end.text});
    }
    Memory next;
    next.taken = scene.taken;
    next.cables = scene.cables;
    for (std::size_t i = 0; i < scene.cables.size(); ++i) next.seen.push_back(field.seen(i));
    next.placing = placing;
    // What changed since the last layout, where the two can be told apart
    // thing by thing: the same devices, cables and ends.
    std::optional<Changes> changes;
    if (last_ && last_->taken.size() == next.taken.size() &&
        last_->cables.size() == next.cables.size() && last_->placing.size() == placing.size()) {
        changes.emplace();
        changes->cable_changed.assign(next.cables.size(), false);
        for (std::size_t i = 0; i < next.taken.size(); ++i)
            if (!same(last_->taken[i], next.taken[i])) {
                changes->boxes.push_back(last_->taken[i]);
                changes->boxes.push_back(next.taken[i]);
            }
        for (std::size_t i = 0; i < next.cables.size(); ++i)
            if (!same(last_->cables[i], next.cables[i]) || last_->seen[i] != next.seen[i]) {
                changes->cable_changed[i] = true;
                changes->lines.push_back(last_->cables[i]);
                changes->lines.push_back(next.cables[i]);
            }
    }
    const Changes* known = changes ? &*changes : nullptr;
    std::vector<std::size_t> order(placing.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<CanvasLabel> labels = run(field, placing, order, known, next);
    // Labels left without a place go first in another round, while that
    // leaves fewer without one. An order that stays as it was would place
    // them as they are.
    for (int round = 0; round < kLayoutRounds && hidden(labels) > 0; ++round) {
        std::vector<std::size_t> first_hidden = order;
        std::stable_partition(first_hidden.begin(), first_hidden.end(),
                              [&](std::size_t i) { return labels[i].hidden; });
        if (first_hidden == order) break;
        order = std::move(first_hidden);
        std::vector<CanvasLabel> again = run(field, placing, order, known, next);
        if (hidden(again) >= hidden(labels)) break;
        labels = std::move(again);
    }
    last_ = std::move(next);
    return labels;
}

}  // namespace trallis::designer
