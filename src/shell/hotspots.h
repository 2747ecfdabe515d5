// The hot spots of a network picture: the clickable areas that pick a
// device in the network diagram. They stand in the network's table dump after
// the line "<dev_coordinates>", in groups such as
//   Image Name0 : R1
//   Top : 600
//   Left : 900
//   Height : 720
//   Width : 720
// (twips, relative to the picture's top-left corner). A line's key is its
// text before the first ":", its value the text between the first and the
// second ":". Keys are recognised by what they contain, with case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trallis {

// The marker line after which the hot-spot lines stand.
inline constexpr std::string_view kHotSpotMarker = "<dev_coordinates>";

struct HotSpot {
    int number = 0;  // 0 for the first group, 1 for the second, ...
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// The hot spots of a dump's lines. Every line after the marker adds one to a
// count for each of "Image Name", "Top", "Left", "Height" and "Width" its key
// contains; at five a hot spot is placed with the latest values read and the
// count starts again. Lines before the marker are never read, so a table row
// or a description line cannot shift the groups. A value that is not a whole
// number reads as 0.
[[nodiscard]] std::vector<HotSpot> read_hotspots(const std::vector<std::string>& lines);

// The device that hot spot `number` picks: the trimmed value of the last line
// after the marker keyed "Image Name" followed by the number; empty when
// there is none.
[[nodiscard]] std::string hotspot_device(const std::vector<std::string>& lines, int number);

}  // namespace trallis
