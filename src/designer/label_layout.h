// The port labels of the designer's canvas: each cable end's label placed
// by the label rule (label_placement.h), clear of every icon and name and of
// the labels placed before it, on the design area. A layout keeps what it
// did, so that after a change (a device moved) it places anew only the
// labels whose place the change can move.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "designer/design_canvas.h"
#include "designer/label_placement.h"

namespace trallis::designer {

// An end names its cable (1-based), the device at it, the device at the
// cable's other end and the label's text; the label goes at the cable's end
// that is the device's (end_of), or else at the end nearer to it.
struct LabelEnd {
    int cable = 0;
    std::string host;
    std::string far_host;
    std::string text;
};

// Places the labels of `canvas`, one for each entry of `ends` in its order
// (an end without its line or device gets none). Labels that no place lets
// stand where they read with their own cable are hidden; while that leaves
// fewer hidden, the layout is done again with the hidden ones first.
std::vector<CanvasLabel> lay_out_labels(const Canvas& canvas, const std::vector<LabelEnd>& ends);

// lay_out_labels, remembering each layout: a label whose search (what its
// place was tested against, LabelReach) no change touched since the last
// call keeps its place, and only the others are placed anew. The places are
// those lay_out_labels gives, label for label.
class LabelLayout {
public:
    std::vector<CanvasLabel> update(const Canvas& canvas, const std::vector<LabelEnd>& ends);

private:
    // One label to place: its cable (0-based), its end and its text.
    struct Placing {
        std::size_t cable = 0;
        bool second = false;
        std::string text;
        bool operator==(const Placing&) const = default;
    };
    // One layout in one order: the labels by their place in `placing`.
    struct Pass {
        std::vector<std::size_t> order;
        std::vector<CanvasLabel> labels;
        std::vector<LabelReach> reaches;
    };
    // What changed since the last layout.
    struct Changes {
        std::vector<LabelBox> boxes;      // taken boxes, before and after
        std::vector<LabelLine> lines;     // cables moved or hidden otherwise, before and after
        std::vector<bool> cable_changed;  // by cable
    };
    struct Memory {
        std::vector<LabelBox> taken;
        std::vector<LabelLine> cables;
        std::vector<std::pair<double, double>> seen;
        std::vector<Placing> placing;
        std::vector<Pass> passes;
    };

    std::vector<CanvasLabel> run(LabelField& field, const std::vector<Placing>& placing,
                                 const std::vector<std::size_t>& order, const Changes* changes,
                                 Memory& next) const;
    const Pass* earlier_pass(const std::vector<std::size_t>& order) const;

    std::optional<Memory> last_;
};

}  // namespace trallis::designer
