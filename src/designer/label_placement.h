// Where the port label of a cable end goes, in every picture of a network
// (the designer's canvas and export, the diagram's and the lab manual's
// pictures): on its own cable, a little way out from its own device, clear
// of every box already taken (symbols, names, labels placed before it),
// preferably crossed by no other cable and hiding no more of its cable
// than it must. The geometry is in picture units of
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
// end at (x1, y1), or the one at (x2, y2) when `at_second_end`. Tried in
// turn, the first that fits wins:
// 1. centred on the cable, going out from the end to the cable's middle,
//    clear of the taken boxes and the labels, crossed by no other cable,
//    and leaving in view at least a third of the cable that the symbols
//    and names leave (the labels on it together);
// 2. beside the cable, its edge touching it, on either side, going out the
//    same way, clear of the taken boxes and the labels and crossed by no
//    other cable;
// 3. the first place of 1 that leaves the cable so in view, though
//    another cable crosses it; then the first of 2 so crossed;
// 4. the first place of 1 clear of the taken boxes and labels alone;
// 5. around the end, nearest first: touching the cable as in 1 and nearer
//    this end than the other, then
//    crossed by no cable, then anywhere clear.
// When nothing is clear, the box centred on the end.
LabelBox place_port_label(const LabelScene& scene, std::size_t own, bool at_second_end, double w,
                          double h);

}  // namespace trallis::designer
