// Names printed where they have little room: within their room, clear of
// the device to their right and of the design area's edge, and cut names
// told apart as far as their rooms allow.
#include "designer/name_fitting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "designer/design_canvas.h"
#include "designer_fixture.h"
#include "platform/text_file.h"
#include "platform/text_util.h"

namespace trallis::test {
namespace {

using namespace designer;

// Devices named `names` in a row at y 100, from x 10, `spacing` apart.
std::vector<CanvasDevice> row(const std::vector<std::string>& names, int spacing) {
    std::vector<CanvasDevice> devices;
    for (std::size_t i = 0; i < names.size(); ++i)
        devices.push_back({10 + spacing * int(i), 100, "J2350", names[i], PaletteKind::router});
    return devices;
}

// `stem` followed by the numbers from `from` by `step`, `count` of them,
// each written with at least `digits` digits.
std::vector<std::string> numbered(const std::string& stem, int from, int step, int count,
                                  int digits = 1) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
        std::string number = std::to_string(from + k * step);
        names.push_back(stem + std::string(std::max(0, digits - int(number.size())), '0') + number);
    }
    return names;
}

// The shortest end of `a` that is not alike the same length of end of `b`
// (letter case aside), or all of `a` when `a` ends `b`.
std::string end_apart(const std::string& a, const std::string& b) {
    std::size_t t = 1;
    while (t <= a.size() && t <= b.size() &&
           to_lower(a.substr(a.size() - t)) == to_lower(b.substr(b.size() - t)))
        ++t;
    return a.substr(a.size() - std::min(t, a.size()));
}

// What every row of devices in a line must show: each name whole where it
// fits its room, else cut ("..": a beginning and an end of the name); no
// name wider than its room, which ends 4 px short of the next device
// and at the area's edge; and two cut names alike only where the room of
// one cannot hold ".." and the end in which they differ.
void expect_fitted(const std::vector<CanvasDevice>& devices) {
    const auto room = [&](std::size_t i) {
        const int edge = kCanvasWidth - devices[i].x;
        return i + 1 < devices.size() ? std::min(edge, devices[i + 1].x - devices[i].x - 4) : edge;
    };
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const CanvasDevice& d = devices[i];
        const std::string& shown = printed_name(d);
        SCOPED_TRACE(d.host + " shown as " + shown);
        const int right = d.x + text_width(shown);
        EXPECT_LE(right, kCanvasWidth);
        if (i + 1 < devices.size()) {
            EXPECT_GE(devices[i + 1].x - right, 4);
        }
        EXPECT_EQ(shown == d.host, text_width(d.host) <= room(i));
        if (shown == d.host || shown.empty()) continue;
        const std::size_t cut = shown.find("..");
        ASSERT_NE(cut, std::string::npos);
        const std::string begin = shown.substr(0, cut), end = shown.substr(cut + 2);
        EXPECT_LT(begin.size() + end.size(), d.host.size());
        EXPECT_EQ(d.host.substr(0, begin.size()), begin);
        EXPECT_EQ(d.host.substr(d.host.size() - end.size()), end);
        for (std::size_t j = 0; j < i; ++j) {
            const CanvasDevice& o = devices[j];
            if (printed_name(o) == o.host || to_lower(printed_name(o)) != to_lower(shown)) continue;
            EXPECT_TRUE(text_width(".." + end_apart(d.host, o.host)) > room(i) ||
                        text_width(".." + end_apart(o.host, d.host)) > room(j))
                << "alike with " << o.host << " though the rooms tell them apart";
        }
    }
}

// Rows of routers as near as the window places them (40 px apart) and as a
// file may hold them (30 px), up to the area's right edge; the readings of
// some of them.
TEST(NameFitting, CrowdedNamesFitTheirRoomAndReadApart) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        int spacing;
        std::vector<std::pair<std::size_t, std::string>> shown;
    };
    const std::vector<Row> rows = {
        {"numbers apart only at their ends",
         numbered("X", 0, 37, 13, 9),
         40,
         {{0, "..000"}, {1, "..037"}, {11, "..407"}, {12, "X00000.."}}},
        {"numbers apart only in their middles",
         numbered("Edge", 10000, 10000, 13),
         40,
         {{0, "Edg.."}, {11, "Edg.."}, {12, "Edge13.."}}},
        {"the last at the area's edge",
         numbered("Abcdefgh", 1, 1, 13, 2),
         40,
         {{0, "A..01"}, {11, "A..12"}, {12, "Abcdef.."}}},
        {"names that fit", numbered("R", 1, 1, 13), 40, {{0, "R1"}, {12, "R13"}}},
        {"an icon apart", numbered("PC", 1, 1, 16), 30, {{0, "P..1"}, {9, "..10"}, {15, "PC16"}}},
        {"at the window's spacing",
         numbered("Router", 1, 1, 12),
         40,
         {{0, "Ro..1"}, {9, "R..10"}, {11, "Router12"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<CanvasDevice> devices = row(r.names, r.spacing);
        fit_names(devices);
        expect_fitted(devices);
        for (const auto& [i, shown] : r.shown) EXPECT_EQ(printed_name(devices.at(i)), shown);
    }
}

// The rule's corners, a character a unit wide: a room that holds not even
// "..", ends kept as far as the rooms hold them, and names that no end
// within their rooms tells apart keeping their first cuts.
TEST(NameFitting, EndsAreKeptAsFarAsTheRoomHoldsThem) {
    const auto width = [](std::string_view text) { return double(text.size()); };
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<double> rooms;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"whole where they fit", {"R1", "R22"}, {2, 3}, {"R1", "R22"}},
        {"nothing where not even the cut fits", {"Core1", "Core2"}, {1, 2}, {"", ".."}},
        {"numbers first", {"Core11", "Core12"}, {5, 5}, {"C..11", "C..12"}},
        {"a number cut to what the room holds",
         {"Abcd0123", "Abcd0456"},
         {5, 5},
         {"..123", "..456"}},
        {"first cuts where no end tells apart",
         {"Edge10000", "Edge20000"},
         {6, 6},
         {"Edge..", "Edge.."}},
        {"an end where it tells one apart",
         {"Edge10000", "Edge20000", "Edge20001"},
         {6, 6, 6},
         {"Edge..", "Edge..", "..0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitted_names(c.names, c.rooms, width), c.shown);
    }
}

// The window and the export's picture show the names by the same rule: a
// design file of J2350 routers whose names differ only at their ends, the
// last at the area's edge.
TEST_F(DesignerTest, TheExportsPictureShowsTheNamesFitted) {
    KeptPicture picture;
    const std::vector<std::string> names = numbered("X", 0, 37, 13, 9);
    std::string file;
    for (std::size_t i = 0; i < names.size(); ++i) {
        file += "<J2350>\r\n[" + names[i] + "]\r\n " + std::to_string(10 + 40 * i) + "\r\n 100\r\n";
        for (int p = 0; p < 4; ++p)
            file += "ge-0/0/" + std::to_string(p) + "\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\n" +
                    "Ethernet\r\n0\r\n0\r\n" + std::to_string(p + 1) + "\r\n";
    }
    file += "<deviceindex>\r\n 13\r\n 0\r\n 0\r\n<description>\r\n\r\n<connectors>\r\n";
    const auto folder = program.folder() / "user";
    ASSERT_TRUE(write_text(folder / "row.dgm", file));
    d().set_picture_renderer(&picture);
    ASSERT_TRUE(d().open_design_file(folder / "row.dgm")) << prompts.messages.front();
    ASSERT_TRUE(d().export_to(folder / "row.jcf")) << prompts.messages.front();
    ASSERT_EQ(picture.drawn.devices.size(), names.size());
    expect_fitted(picture.drawn.devices);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(picture.drawn.devices[i].x, 10 + 40 * int(i));
        EXPECT_EQ(printed_name(picture.drawn.devices[i]), printed_name(d().canvas().devices.at(i)));
    }
    EXPECT_EQ(printed_name(picture.drawn.devices[1]), "..037");
}

}  // namespace
}  // namespace trallis::test
