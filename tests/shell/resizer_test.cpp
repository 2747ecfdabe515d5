/*
 * Checks Resizer, which records each control's layout the first time it sees a window with a
 * client area and on later passes scales that record by the client size. A pass comes from
 * begin(), and only one may be open at a time. resize_form_controls returns one optional update
 * per control, empty where a control is left alone. The helpers apply those updates as a window
 * would, so each test can chain passes and inspect both the snapshots and the updates.
 */
#include <gtest/gtest.h>

#include "shell/resizer.h"

namespace trallis::shell {
namespace {

// The outer size exceeds the client size by 8 and 30. The expected values in these tests follow
// the client size alone, e.g. 15000 of 10000 gives 150 %.
WindowSnapshot window_at(std::int32_t client_width, std::int32_t client_height,
                         const std::string& name = "frmRoutSim") {
    return WindowSnapshot{name, 0, 0, client_width + 8, client_height + 30, client_width,
                          client_height};
}

ControlSnapshot control(std::string name, ControlKind kind, std::int32_t left, std::int32_t top,
                        std::int32_t width, std::int32_t height,
                        std::optional<double> font = 10) {
    ControlSnapshot c;
    c.name = std::move(name);
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.font_size = font;
    return c;
}

// Applies the updates to the snapshots, as a window does.
void apply_updates(std::vector<ControlSnapshot>& controls,
           const std::vector<std::optional<ControlUpdate>>& updates) {
    // updates must hold one entry per control, since it is indexed alongside controls; an empty
    // entry leaves that control untouched.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!updates[i]) continue;
        controls[i].left = updates[i]->left;
        controls[i].top = updates[i]->top;
        controls[i].width = updates[i]->width;
        // A control whose update keeps its height, such as the combo below, keeps the height it
        // already has.
        if (!updates[i]->keep_height) controls[i].height = updates[i]->height;
        // An update without a font, as for pictures and fontless controls, leaves the font alone.
        if (updates[i]->font_size) controls[i].font_size = *updates[i]->font_size;
    }
}

// The pass opened here ends when `pass` goes out of scope on return, so the next call can begin
// another.
std::vector<std::optional<ControlUpdate>> rescale(Resizer& r, const WindowSnapshot& w,
                                                  std::vector<ControlSnapshot>& controls,
                                                  bool except_pictures = false) {
    auto pass = r.begin();
    EXPECT_TRUE(pass);
    auto updates = pass->resize_form_controls(w, controls, except_pictures);
    apply_updates(controls, updates);
    return updates;
}

TEST(Resizer, ScalesFromTheFirstRecordsWithoutDrift) {
    Resizer r;
    std::vector<ControlSnapshot> cs{control("cmdExit", ControlKind::Text, 1000, 500, 2000, 400)};
    rescale(r, window_at(10000, 8000), cs);  // records; 100 %: a font of 10 shows as 9
    EXPECT_EQ(cs[0].left, 1000);
    EXPECT_EQ(*cs[0].font_size, 9);

    rescale(r, window_at(15000, 9600), cs);  // 150 % x 120 %
    EXPECT_EQ(cs[0].left, 1500);
    EXPECT_EQ(cs[0].top, 600);
    EXPECT_EQ(cs[0].width, 3000);
    EXPECT_EQ(cs[0].height, 480);
    EXPECT_EQ(*cs[0].font_size, 13);  // 10 x 150 \ 110

    // Odd sizes round differently each time. Every pass scales the first record rather than the
    // last result, so returning to 10000 x 8000 restores the exact values.
    for (int w : {10333, 7777, 12001, 9999}) rescale(r, window_at(w, w * 8 / 10), cs);
    rescale(r, window_at(10000, 8000), cs);
    EXPECT_EQ(cs[0].left, 1000);
    EXPECT_EQ(cs[0].top, 500);
    EXPECT_EQ(cs[0].width, 2000);
    EXPECT_EQ(cs[0].height, 400);
    EXPECT_EQ(*cs[0].font_size, 9);
}

TEST(Resizer, PercentagesAreTruncated) {
    Resizer r;
    std::vector<ControlSnapshot> cs{control("lblTime", ControlKind::Text, 1000, 1000, 1000, 1000)};
    rescale(r, window_at(10000, 10000), cs);
    // 9999 of 10000 is 99.99 %, truncated to 99, so a left of 1000 becomes 990 rather than 999.
    EXPECT_EQ(r.width_scale_percent(window_at(9999, 10000), cs), 99);
    rescale(r, window_at(9999, 10000), cs);
    EXPECT_EQ(cs[0].left, 990);
}

TEST(Resizer, ControlKindsAndNamedExceptions) {
    Resizer r;
    std::vector<ControlSnapshot> cs{
        control("cboModel", ControlKind::Combo, 100, 100, 1000, 300),
        control("Picture1", ControlKind::Picture, 0, 0, 2000, 1000),
        control("vscroll", ControlKind::Plain, 0, 0, 200, 1000, std::nullopt),
        control("txtnetdes", ControlKind::Text, 0, 0, 2000, 1000, 8.5),
        control("Image1", ControlKind::Plain, 300, 300, 50, 50, std::nullopt),
    };
    rescale(r, window_at(1000, 1000), cs);
    // Width doubles and height triples from the 1000 x 1000 record.
    auto u = rescale(r, window_at(2000, 3000), cs);
    // The combo's update keeps its height, so it stays 300 while its width doubles to 2000.
    EXPECT_TRUE(u[0]->keep_height);
    EXPECT_EQ(cs[0].height, 300);
    EXPECT_EQ(cs[0].width, 2000);
    EXPECT_EQ(*cs[0].font_size, 18);           // 10 x 200 \ 110
    EXPECT_EQ(cs[1].width, 4000);
    EXPECT_FALSE(u[1]->font_size);              // a picture keeps its font
    EXPECT_FALSE(u[2]->font_size);
    // A plain control without a font is still scaled: 1000 high at 300 % gives 3000.
    EXPECT_EQ(cs[2].height, 3000);
    EXPECT_EQ(*cs[3].font_size, 8);             // 8.5 recorded as 8, never scaled
    EXPECT_EQ(cs[4].left, 300);                 // hot spots stay put
    EXPECT_EQ(cs[4].width, 50);

    // The designer's rescale passes its pictures over.
    u = rescale(r, window_at(1000, 1000), cs, true);
    // The skipped picture gets no update and keeps 4000, while the combo goes back to its recorded
    // 1000.
    EXPECT_FALSE(u[1]);
    EXPECT_EQ(cs[1].width, 4000);
    EXPECT_EQ(cs[0].width, 1000);
}

TEST(Resizer, ParkedControlsStayParked) {
    Resizer r;
    std::vector<ControlSnapshot> cs{control("fraHidden", ControlKind::Text, -74000, 0, 100, 100)};
    rescale(r, window_at(1000, 1000), cs);
    // The control parked at -74000 is recorded 75000 further right, at 1000. Scaled to 200 % that
    // is 2000, and taking the 75000 off again gives -73000.
    ASSERT_EQ(r.control_layouts()[0].left, 1000);
    rescale(r, window_at(2000, 1000), cs);
    EXPECT_EQ(cs[0].left, -73000);
}

TEST(Resizer, ControlsMadeAfterTheRecordAndControlArrays) {
    Resizer r;
    ControlSnapshot a = control("Line", ControlKind::Plain, 100, 0, 100, 10, std::nullopt);
    a.index = 0;
    ControlSnapshot b = a;
    b.index = 1;
    b.left = 500;
    std::vector<ControlSnapshot> cs{a, b};
    rescale(r, window_at(1000, 1000), cs);
    ControlSnapshot late = control("cable7", ControlKind::Plain, 40, 40, 10, 10, std::nullopt);
    cs.push_back(late);
    // The two array members share a name and differ by index, and each scales from its own record:
    // 100 and 500 double to 200 and 1000. cable7 came after the record, so it gets no update and
    // stays at 40.
    auto u = rescale(r, window_at(2000, 1000), cs);
    EXPECT_EQ(cs[0].left, 200);
    EXPECT_EQ(cs[1].left, 1000);
    EXPECT_FALSE(u[2]);
    EXPECT_EQ(cs[2].left, 40);
}

TEST(Resizer, EmptyWindowsLeaveControlsAlone) {
    Resizer r;
    std::vector<ControlSnapshot> cs{control("txtConsole", ControlKind::Text, 0, 2280, 11895, 6015)};
    // First seen minimised: nothing recorded, nothing changed.
    auto u = rescale(r, window_at(0, 0), cs);
    EXPECT_FALSE(u[0]);
    EXPECT_EQ(r.window_layouts().size(), 0u);
    rescale(r, window_at(11880, 8310), cs);
    ASSERT_EQ(r.window_layouts().size(), 1u);
    rescale(r, window_at(23760, 8310), cs);
    // 11895 at 200 % is 23790.
    EXPECT_EQ(cs[0].width, 23790);
    // Minimised later: controls keep their size; restored: back to proportion.
    u = rescale(r, window_at(0, 0), cs);
    EXPECT_FALSE(u[0]);
    EXPECT_EQ(cs[0].width, 23790);
    rescale(r, window_at(11880, 8310), cs);
    // Back at the recorded size the record itself is applied again: width 11895 and top 2280.
    EXPECT_EQ(cs[0].width, 11895);
    EXPECT_EQ(cs[0].top, 2280);
}

TEST(Resizer, OnePassAtATimeForAllWindows) {
    Resizer r;
    {
        auto first = r.begin();
        ASSERT_TRUE(first);
        // While the first pass lives, busy() is true and a second begin() returns an empty handle;
        // leaving the block closes the pass.
        EXPECT_TRUE(r.busy());
        EXPECT_FALSE(r.begin());
    }
    EXPECT_FALSE(r.busy());
    EXPECT_TRUE(r.begin());
}

TEST(Resizer, TinyWidthsKeepAReadableFont) {
    Resizer r;
    std::vector<ControlSnapshot> cs{control("cmdExit", ControlKind::Text, 0, 0, 100, 100, 9.75)};
    rescale(r, window_at(1000, 1000), cs);
    rescale(r, window_at(50, 1000), cs);
    // At 5 % of the recorded width the scaled font would fall below 1, and the expected size is
    // held at 1.
    EXPECT_EQ(*cs[0].font_size, 1);
}

}  // namespace
}  // namespace trallis::shell
