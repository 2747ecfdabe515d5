// Port labels read with their own cables: stars of 3 to 16 cables round a
// switch, the devices as near as the window lets them stand, through
// removals, a move, a save and an opening, in the window and in the export.
#include "designer_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "designer/design_export.h"
#include "designer/label_layout.h"
#include "platform/text_file.h"
#include "support/router_grid.h"

namespace trallis::test {
namespace {

// The part of each cable that is seen, as parts of its length: the stretch
// between the icons its ends stand in (the whole line when they leave
// nothing), found by sampling the line finely.
std::vector<std::pair<double, double>> seen_stretches(const Canvas& canvas) {
    std::vector<std::pair<double, double>> out;
    for (const CableLine& c : canvas.lines) {
        const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
        const auto in_icon = [&](double t) {
            const double x = c.x1 + t * dx, y = c.y1 + t * dy;
            return std::any_of(canvas.devices.begin(), canvas.devices.end(),
                               [&](const CanvasDevice& d) {
                                   return d.x <= x && x <= d.x + kIconSize && d.y <= y &&
                                          y <= d.y + kIconSize;
                               });
        };
        constexpr int kSamples = 2000;
        double t0 = 0, t1 = 1;
        while (t0 < 1 && in_icon(t0)) t0 += 1.0 / kSamples;
        while (t1 > 0 && in_icon(t1)) t1 -= 1.0 / kSamples;
        if (t0 >= t1) t0 = 0, t1 = 1;
        out.emplace_back(t0, t1);
    }
    return out;
}

// The distance from (px, py) to the seen stretch of the cable.
double seen_distance(const CableLine& c, std::pair<double, double> seen, double px, double py) {
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - c.x1) * dx + (py - c.y1) * dy) / length2 : 0;
    t = std::clamp(t, seen.first, seen.second);
    return std::hypot(c.x1 + t * dx - px, c.y1 + t * dy - py);
}

// What the labels of a picture show, counted.
struct LabelCount {
    int labels = 0;
    int on_own_cable = 0;
    int hidden = 0;
};

// Every connected interface has its label; each stands clear of every
// icon, name and other label, crossed by no other cable, and its centre
// lies nearer to its own cable than to any other and nearer to its own
// device's end of it than to the far end. A label that has no such place
// is not drawn.
LabelCount expect_labels_read_with_their_cables(Database& db, const Canvas& canvas,
                                                const std::string& where) {
    LabelCount count;
    const auto seen = seen_stretches(canvas);
    for (const DbRow& r :
         db.query("SELECT hostname, mediatype, lineno, label_x, label_y FROM IP_Info "
                  "WHERE connected <> 0 ORDER BY lineno, rowid")) {
        const std::string what = where + ": " + r.text(0) + " " + r.text(1);
        const auto label =
            std::find_if(canvas.labels.begin(), canvas.labels.end(), [&](const CanvasLabel& l) {
                return l.text == r.text(1) && l.x == r.integer(3) && l.y == r.integer(4);
            });
        if (label == canvas.labels.end()) {
            ADD_FAILURE() << what << " has no label";
            continue;
        }
        ++count.labels;
        if (label->hidden) {
            ++count.hidden;
            continue;
        }
        const LabelBox box = label_box(*label);
        for (const CanvasDevice& dev : canvas.devices) {
            EXPECT_FALSE(boxes_meet(box, icon_box(dev))) << what << " on the icon of " << dev.host;
            EXPECT_FALSE(boxes_meet(box, name_box(dev))) << what << " on the name " << dev.host;
        }
        for (const CanvasLabel& other : canvas.labels)
            EXPECT_TRUE(&other == &*label || other.hidden || !boxes_meet(box, label_box(other)))
                << what << " on the label " << other.text;
        const std::size_t own = static_cast<std::size_t>(r.integer(2)) - 1;
        if (own >= canvas.lines.size()) {
            ADD_FAILURE() << what << " names no line";
            continue;
        }
        const CableLine& c = canvas.lines[own];
        const double cx = box.x + box.w / 2, cy = box.y + box.h / 2;
        const double to_own = seen_distance(c, seen[own], cx, cy);
        for (std::size_t k = 0; k < canvas.lines.size(); ++k) {
            const CableLine& other = canvas.lines[k];
            if (&other == &c) continue;
            const LabelLine o{double(other.x1), double(other.y1), double(other.x2),
                              double(other.y2)};
            EXPECT_FALSE(line_crosses(o, box)) << what << " lies across another cable";
            EXPECT_LT(to_own, seen_distance(other, seen[k], cx, cy))
                << what << " at " << label->x << "," << label->y
                << " stands nearer to the cable " << other.x1 << "," << other.y1 << " "
                << other.x2 << "," << other.y2 << " than to its own";
        }
        const auto dev =
            std::find_if(canvas.devices.begin(), canvas.devices.end(),
                         [&](const CanvasDevice& d) { return d.host == r.text(0); });
        if (dev == canvas.devices.end()) {
            ADD_FAILURE() << what << " has no device";
            continue;
        }
        // On its cable or off it, it stands nearer its own device's end.
        if (line_crosses({double(c.x1), double(c.y1), double(c.x2), double(c.y2)}, grown(box, 2)))
            ++count.on_own_cable;
        const bool first_own = on_icon(dev->x, dev->y, c.x1, c.y1);
        const double own_end =
            std::hypot(cx - (first_own ? c.x1 : c.x2), cy - (first_own ? c.y1 : c.y2));
        const double far_end =
            std::hypot(cx - (first_own ? c.x2 : c.x1), cy - (first_own ? c.y2 : c.y1));
        EXPECT_LT(own_end, far_end) << what << " stands nearer the far end of its cable";
    }
    return count;
}

class LabelTest : public DesignerTest {
protected:
    static constexpr int kHubX = 257, kHubY = 190;

    // A switch with `cables` devices round it, each as near to `distance`
    // pixels away as the window lets it stand (further out where the ring
    // is full), each cabled to the switch. The names of the placed devices.
    std::vector<std::string> star(int cables, int distance) {
        place("EX3200-24T", kHubX, kHubY, "SW1");
        std::vector<std::string> hosts;
        for (int k = 0; k < cables; ++k) {
            const double a = 2 * std::numbers::pi * k / cables;
            for (int r = distance; r <= 4 * distance; r += 10) {
                const int x = kHubX + static_cast<int>(std::lround(r * std::cos(a)));
                const int y = kHubY - static_cast<int>(std::lround(r * std::sin(a)));
                if (!on_canvas(x, y)) break;
                const std::size_t before = d().canvas().devices.size();
                place("PC", x, y);
                if (d().canvas().devices.size() == before) continue;
                const CanvasDevice at = d().canvas().devices.back();
                cable("Ethernet", {kHubX + 15, kHubY + 15}, {at.x + 15, at.y + 15});
                hosts.push_back(at.host);
                break;
            }
        }
        return hosts;
    }
    LabelCount check(const std::string& where) {
        const LabelCount c = expect_labels_read_with_their_cables(db(), d().canvas(), where);
        prompts.files.push_back((program.folder() / "user" / "star.jcf").string());
        d().set_picture_renderer(&picture);
        d().export_network();
        (void)expect_labels_read_with_their_cables(db(), picture.drawn, where + " exported");
        EXPECT_EQ(picture.drawn.labels.size(), d().canvas().labels.size()) << where;
        return c;
    }
    void remove(const std::string& host) {
        const auto at = std::find_if(d().canvas().devices.begin(), d().canvas().devices.end(),
                                     [&](const CanvasDevice& r) { return r.host == host; });
        ASSERT_NE(at, d().canvas().devices.end()) << host;
        ASSERT_TRUE(d().press(MouseButton::right, at->x + 15, at->y + 15));
        prompts.answers.push_back(Answer::yes);
        d().remove_device();
    }
    KeptPicture picture;
};

// Stars of 3 to 16 cables, each distance of the devices from the switch a
// test of its own, so that each ends well within the time a test is given.
class LabelStarTest : public LabelTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Distance, LabelStarTest, ::testing::Values(40, 60, 90, 120));

TEST_P(LabelStarTest, EachLabelIsReadWithItsOwnCable) {
    const char* report = std::getenv("TRALLIS_LABEL_REPORT");
    const int distance = GetParam();
    for (int cables = 3; cables <= 16; ++cables) {
        const std::string where =
            std::to_string(cables) + " cables at " + std::to_string(distance) + " px";
        SCOPED_TRACE(where);
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        prompts.messages.clear();
        const std::vector<std::string> hosts = star(cables, distance);
        ASSERT_EQ(prompts.messages, std::vector<std::string>{});
        ASSERT_EQ(d().cable_count(), cables) << d().canvas().devices.size() << " devices";
        const LabelCount drawn = check(where);
        if (report)
            std::printf("%s: %d of %d labels on their cables, %d not drawn\n", where.c_str(),
                        drawn.on_own_cable, drawn.labels, drawn.hidden);
        // Saved and opened again.
        const std::string file = (program.folder() / "user" / "star.dgm").string();
        prompts.files.push_back(file);
        d().save_design();
        if (report)
            std::filesystem::copy_file(file,
                                       std::string(report) + "/star-" + std::to_string(cables) +
                                           "-" + std::to_string(distance) + ".dgm",
                                       std::filesystem::copy_options::overwrite_existing);
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        ASSERT_TRUE(d().open_design_file(file));
        check(where + ", opened again");
        // The switch moved a little, then the devices removed one by one.
        (void)d().press(MouseButton::left, kHubX + 15, kHubY + 15);
        ASSERT_TRUE(d().mouse_move(true, kHubX + 16, kHubY + 15));
        d().drop("", kHubX + 8, kHubY - 6);
        check(where + ", moved");
        for (std::size_t k = 0; k + 1 < hosts.size(); k += 2) {
            remove(hosts[k]);
            check(where + ", " + hosts[k] + " removed");
        }
    }
}

// The big designs: 117 routers as near as the window places them, and 244
// routers an icon apart with a hole, each cabled to its neighbours. Every
// label keeps the rule when opened and after moves, and a move (which
// places anew only the labels it can move) leaves them where a whole new
// layout puts them.
TEST_F(LabelTest, OnBigDesignsEachLabelIsReadWithItsOwnCable) {
    const auto fresh_layout = [&] {
        std::vector<LabelEnd> ends;
        for (const DbRow& r :
             db().query("SELECT lineno, hostname, todevice, mediatype FROM IP_Info WHERE "
                        "connected <> 0 AND label_x <> 0 AND lineno > 0 ORDER BY lineno, rowid"))
            ends.push_back({static_cast<int>(r.integer(0)), r.text(1), r.text(2), r.text(3)});
        return lay_out_labels(d().canvas(), ends);
    };
    const auto expect_as_fresh = [&](const std::string& where) {
        const std::vector<CanvasLabel> fresh = fresh_layout();
        ASSERT_EQ(fresh.size(), d().canvas().labels.size()) << where;
        int differ = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            const CanvasLabel& l = d().canvas().labels[i];
            differ += l.x != fresh[i].x || l.y != fresh[i].y || l.hidden != fresh[i].hidden;
        }
        EXPECT_EQ(differ, 0) << where;
    };
    struct Move {
        int from_x, from_y, to_x, to_y;
    };
    const std::string file = (program.folder() / "user" / "grid.dgm").string();
    const std::tuple<std::string, DesignFile, std::vector<Move>> designs[] = {
        {"117 routers 40 px apart", test::router_grid(13, 9, 40, true),
         {{0, 320, 0, 379}, {0, 379, 20, 370}, {20, 370, 0, 320}}},
        {"244 routers 30 px apart",
         test::router_grid(18, 14, 30, true,
                           [](int c, int r) {
                               return c >= 8 && c <= 10 && r >= 5 && r <= 7 && !(c == 8 && r == 6);
                           }),
         {{240, 180, 264, 174}, {264, 174, 276, 186}}},
    };
    for (const auto& [name, design, moves] : designs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(write_lines(file, design_file_lines(design)));
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        prompts.messages.clear();
        ASSERT_TRUE(d().open_design_file(file)) << prompts.messages.front();
        {
            const std::string again = (program.folder() / "user" / "again.dgm").string();
            prompts.files.push_back(again);
            d().save_design();
            Designer reopened(program.sim(), prompts, prompts);
            EXPECT_TRUE(reopened.open_design_file(again)) << prompts.messages.back();
            ASSERT_TRUE(d().open_design_file(file)) << prompts.messages.front();
        }
        check(name);
        for (const Move& m : moves) {
            const std::string where = name + ", moved to " + std::to_string(m.to_x) + "," +
                                      std::to_string(m.to_y);
            (void)d().press(MouseButton::left, m.from_x + 15, m.from_y + 15);
            ASSERT_TRUE(d().mouse_move(true, m.from_x + 16, m.from_y + 16));
            d().drop("Ethernet", m.to_x, m.to_y);
            ASSERT_TRUE(std::any_of(d().canvas().devices.begin(), d().canvas().devices.end(),
                                    [&](const CanvasDevice& c) {
                                        return c.x == m.to_x && c.y == m.to_y;
                                    }))
                << where;
            (void)expect_labels_read_with_their_cables(db(), d().canvas(), where);
            expect_as_fresh(where);
        }
    }
}

}  // namespace
}  // namespace trallis::test
