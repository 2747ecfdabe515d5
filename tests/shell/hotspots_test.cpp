/*
 * Checks how device boxes are read from the text dump of a network picture. read_hotspots looks
 * only at lines after the "<dev_coordinates>" marker and collects Top, Left, Height and Width
 * values into numbered boxes. hotspot_device maps a box number back to the device name on its
 * "Image NameN" line. The helpers here build dump lines and flatten the results into plain number
 * lists so that whole results compare in one expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/hotspots.h"

namespace trallis {
namespace {

using Lines = std::vector<std::string>;

// Each HotSpot becomes {number, top, left, height, width}, so expected results can be written as
// nested brace lists.
std::vector<std::vector<int>> boxes(const Lines& lines) {
    std::vector<std::vector<int>> out;
    for (const HotSpot& s : read_hotspots(lines)) out.push_back({s.number, s.top, s.left, s.height, s.width});
    return out;
}

// "Left:" has no blank before the colon while the other keys have one, so the reader must split at
// ':' and trim instead of matching " : ".
Lines group(int n, const std::string& device, int top, int left) {
    return {"Image Name" + std::to_string(n) + " : " + device, "Top : " + std::to_string(top),
            "Left:" + std::to_string(left), "Height : 720", "Width : 720"};
}

Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(HotSpots, GroupsAfterTheMarker) {
    const Lines before = {"<dev_names>", "dev_num : 1", "dev_name : R1", "[EOR]", "<description>",
                          "Topology: three routers", "Left to right: R1, R2, R3"};
    struct Case {
        const char* what;
        Lines lines;
        std::vector<std::vector<int>> spots;
    };
    // A box needs all four sizes after the marker. A repeated size overwrites the earlier value, a
    // line without ':' is skipped, and a value that is not a number reads as 0. The last case has
    // no Image Name line at all and still yields box 0.
    const std::vector<Case> cases = {
        {"two groups", join({before, {"<dev_coordinates>"}, group(0, "R1", 600, 900), group(1, "R2", 600, 4020)}),
         {{0, 600, 900, 720, 720}, {1, 600, 4020, 720, 720}}},
        {"description lines with the words do not shift the groups",
         join({before, {"Top: of the rack", "<dev_coordinates>"}, group(0, "R1", 10, 20)}),
         {{0, 10, 20, 720, 720}}},
        {"no marker, no hot spots", join({before, group(0, "R1", 10, 20)}), {}},
        {"picture lines and the count line count for nothing",
         {"<dev_coordinates>", "PicUp : 5", "PicLft : 5", "PicHgt : 5", "PicWid : 5", "Number : 3",
          "Image Name0 : R1", "Top : 1", "Left : 2", "Height : 3", "Width : 4"},
         {{0, 1, 2, 3, 4}}},
        {"an unfinished group places nothing", {"<dev_coordinates>", "Image Name0 : R1", "Top : 1", "Left : 2"}, {}},
        {"lines without ':' are passed over; a non-number reads 0",
         {"<dev_coordinates>", "Top 99", "Image Name0 : R1", "Top : x", "Left : 2", "Height : 3", "Width : 4"},
         {{0, 0, 2, 3, 4}}},
        {"the latest value of each size is used",
         {"<dev_coordinates>", "Top : 1", "Top : 7", "Left : 2", "Height : 3", "Width : 4"},
         {{0, 7, 2, 3, 4}}},
    };
    // The case text is attached to the failure, so a mismatch names the rule that broke.
    for (const auto& c : cases) EXPECT_EQ(boxes(c.lines), c.spots) << c.what;
}

// The Image Name3 line before the marker is ignored, a later line for the same number overrides
// the group's own line, and blanks around the name are trimmed. An unknown number, or a name that
// is empty after the colon, gives "".
TEST(HotSpots, FiveGroupsAndTheDeviceOfEach) {
    Lines lines = {"<description>", "Image Name3 : not after the marker", "<dev_coordinates>"};
    for (int n = 0; n < 5; ++n) lines = join({lines, group(n, "D" + std::to_string(n), n, n)});
    lines.push_back("Image Name3 :  SW3  ");  // the last line for a number wins
    ASSERT_EQ(read_hotspots(lines).size(), 5u);
    EXPECT_EQ(hotspot_device(lines, 0), "D0");
    EXPECT_EQ(hotspot_device(lines, 3), "SW3");
    EXPECT_EQ(hotspot_device(lines, 5), "");
    // "Image Name1" does not answer for hot spot 10, nor the reverse.
    const Lines ten = {"<dev_coordinates>", "Image Name10 : X", "Image Name1 : Y"};
    // Numbers match whole, so "Image Name1" and "Image Name10" never answer for each other,
    // whatever their order.
    EXPECT_EQ(hotspot_device(ten, 1), "Y");
    EXPECT_EQ(hotspot_device(ten, 10), "X");
    EXPECT_EQ(hotspot_device({"<dev_coordinates>", "Image Name2 : "}, 2), "");
}

}  // namespace
}  // namespace trallis
