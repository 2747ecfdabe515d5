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
// clear, and when nothing is clear, the box centred on the end.
// True when `b`, the label of one end of cable `own`, stands where it reads
// with that end: crossed by no other cable, nearer to its own than to any
// other, and on its end's half of its own cable or, off it, clearly nearer
// its end than the other (as place_port_label's places are, but where none
// is left).
bool reads_with_own_cable(const LabelScene& scene, std::size_t own, bool at_second_end,
                          const LabelBox& b);

LabelBox place_port_label(const LabelScene& scene, std::size_t own, bool at_second_end, double w,
                          double h);

}  // namespace trallis::designer
