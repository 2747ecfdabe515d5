// Where the port label of a cable end goes, in every picture of a network
// (the designer's canvas and export, the diagram's and the lab manual's
// pictures): on its own cable, a little way out from its own device, clear
// of every box already taken (symbols, names, labels placed before it),
// crossed by no other cable, nearer to its own cable than to any other, and
// hiding no more of its cable than it must. The geometry is in picture units of
// the caller's choosing (canvas pixels, points).
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace trallis::designer {

// A rectangle: top-left corner, width and height.
struct LabelBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// A cable's line from (x1, y1) to (x2, y2).
struct LabelLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// True when the boxes overlap or come closer than `gap`; boxes that only
// touch do not meet at gap 0.
bool boxes_meet(const LabelBox& a, const LabelBox& b, double gap = 0);
// True when the segment passes through the box (its border included).
bool line_crosses(const LabelLine& l, const LabelBox& b);
LabelBox grown(const LabelBox& b, double by);

// The part (0 to 1) of the segment's length that lies within the boxes.
double covered_part(const LabelLine& l, const std::vector<LabelBox>& boxes);

// What one label is placed against.
struct LabelScene {
    std::vector<LabelLine> cables;  // every cable of the picture
    std::vector<LabelBox> taken;    // symbols and names
    std::vector<LabelBox> labels;   // the labels placed so far
    // Where labels may stand (the whole box inside it).
    LabelBox area{0, 0, std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
};

// What a placement looked at: every box it tested and every cable it
// measured against lies within `area`, save the boxes that cross its own
// cable (which it always looks at). A change that touches neither leaves its
// place as it was.
struct LabelReach {
    bool any = false;
    LabelBox area;
    void take(const LabelBox& b);
};

// The box (w x h) of the label at one end of cable `own` of the scene: the
// end at (x1, y1), or the one at (x2, y2) when `at_second_end`. Every place
// is clear of the taken boxes and the labels, crossed by no other cable,
// and read with its own cable: its centre lies nearer to what is seen of
// that cable (the stretch beyond the boxes its ends stand in) than to what
// is seen of any other. Tried in turn, the first that fits wins:
// 1. centred on the cable, going out from the end to the cable's middle,
//    leaving in view at least a third of the cable that the symbols and
//    names leave (the labels on it together);
// 2. beside the cable, its edge touching it, on either side, going out the
//    same way;
// 3. around the end, nearest first: touching the cable as in 1 and nearer
//    this end than the other; then, where the cable is too short to hold
//    it, off the cable but clearly nearer this end than the other, as near
//    to the cable as it can stand.
// When no such place is left, the nearest place around the end that is
// clear, and when nothing is clear, the box centred on the end (moved onto
// the area where it would reach beyond it).
//
// A field holds a scene with what makes these tests cost what lies near:
// its boxes and cables sorted into cells of the picture, what is seen of
// each cable, and for each size of label the places that no taken box
// leaves free. Its places are those the rule gives, test for test.
class LabelField {
public:
    explicit LabelField(LabelScene scene);
    LabelField(const LabelField&) = delete;
    LabelField& operator=(const LabelField&) = delete;
    ~LabelField();

    const LabelScene& scene() const { return scene_; }
    // What is seen of cable `i`, as parts of its length.
    std::pair<double, double> seen(std::size_t i) const { return seen_[i]; }

    // A label placed, which the next places keep clear of.
    void add_label(const LabelBox& b);
    // The labels placed so far taken away.
    void clear_labels();
    // A box taken (a symbol, a name, or a label that later labels treat as
    // one), which may hide the end of a cable.
    void add_taken(const LabelBox& b);

    // The place of the rule (above); with `reach`, what it looked at.
    LabelBox place(std::size_t own, bool at_second_end, double w, double h,
                   LabelReach* reach = nullptr) const;
    // True when `b`, the label of one end of cable `own`, stands where it
    // reads with that end: crossed by no other cable, nearer to its own than
    // to any other, and on its end's half of its own cable or, off it,
    // clearly nearer its end than the other (as the rule's places are, but
    // where none is left).
    bool reads_with_own_cable(std::size_t own, bool at_second_end, const LabelBox& b,
                              LabelReach* reach = nullptr) const;
    // True when `b` lies on the area and overlaps no taken box and no label
    // (as a place of the rule does, made whole, or the box centred on an end
    // where nothing is clear may not).
    bool stands_clear(const LabelBox& b, LabelReach* reach = nullptr) const;

private:
    struct Index;
    bool clear(const LabelBox& b) const;
    bool crossed_by_another(std::size_t own, const LabelBox& b) const;
    bool nearest_to_own(std::size_t own, const LabelBox& b, LabelReach* reach) const;
    std::pair<double, double> seen_stretch_of(std::size_t i) const;
    LabelBox on_area(LabelBox b) const;

    LabelScene scene_;
    std::vector<std::pair<double, double>> seen_;
    std::unique_ptr<Index> index_;
};

// One placement against `scene`, as a field of it gives.
bool reads_with_own_cable(const LabelScene& scene, std::size_t own, bool at_second_end,
                          const LabelBox& b);
LabelBox place_port_label(const LabelScene& scene, std::size_t own, bool at_second_end, double w,
                          double h);

}  // namespace trallis::designer
