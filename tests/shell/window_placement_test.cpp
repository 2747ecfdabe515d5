/*
 * Checks how a window's placement is saved as setting strings and planned back on restore.
 * placement_to_save turns a show state and a twip rectangle into named values. plan_restore reads
 * those strings and lets Max choose between keeping, maximising and placing. It then converts
 * twips to pixels at the given dpi and pulls the result, frame included, onto a screen rectangle.
 * Rectangles are left, top, width and height.
 */
#include <gtest/gtest.h>

#include "shell/window_placement.h"

namespace trallis::shell {
namespace {

const Rect kScreen{0, 0, 1280, 1024};
// kDesigned is the pixel rectangle that restoring falls back on for missing values.
const Rect kDesigned{4, 42, 792, 554};

StoredPlacement stored(std::string l, std::string t, std::string w, std::string h,
                       std::string m) {
    return StoredPlacement{std::move(l), std::move(t), std::move(w), std::move(h), std::move(m)};
}

TEST(WindowPlacement, SavesByWindowState) {
    const Rect r{1200, 900, 10000, 7000};
    EXPECT_EQ(placement_to_save(WindowShowState::Normal, r),
              (SettingValues{{"Left", "1200"},
                             {"Top", "900"},
                             {"Width", "10000"},
                             {"Height", "7000"},
                             {"Max", "0"}}));
    // Maximised gives only Max 2 and minimised gives no values at all. Negative positions are
    // written with their sign.
    EXPECT_EQ(placement_to_save(WindowShowState::Maximised, r), (SettingValues{{"Max", "2"}}));
    EXPECT_TRUE(placement_to_save(WindowShowState::Minimised, r).empty());
    EXPECT_EQ(placement_to_save(WindowShowState::Normal, Rect{-150, -30, 1, 2})[0].second, "-150");
}

TEST(WindowPlacement, NormalPlacementRoundTripsThroughTwips) {
    // 96 dpi: 15 twips a pixel.
    const Rect px{80, 60, 666, 466};
    const Rect tw{pixels_to_twips(80, 96), pixels_to_twips(60, 96), pixels_to_twips(666, 96),
                  pixels_to_twips(466, 96)};
    // 80 x 15 = 1200 and 666 x 15 = 9990; the plan divides by 15 again and returns the pixel
    // rectangle.
    EXPECT_EQ(tw, (Rect{1200, 900, 9990, 6990}));
    const auto saved = placement_to_save(WindowShowState::Normal, tw);
    const RestorePlan plan = plan_restore(
        stored(saved[0].second, saved[1].second, saved[2].second, saved[3].second,
               saved[4].second),
        kDesigned, kScreen, 96);
    EXPECT_EQ(plan.action, RestorePlan::Action::Place);
    EXPECT_EQ(plan.pixels, px);
}

TEST(WindowPlacement, MaxDecidesWhatRestoringDoes) {
    struct Case {
        StoredPlacement in;
        RestorePlan::Action action;
    };
    // Max 2, also with blanks and a leading zero, maximises even without a stored position. Max 0
    // places the window only when a stored value reads as a number, as 300 does in the next test.
    // An empty Max, 1 or an unreadable Max keeps the designed placement.
    const Case cases[] = {
        {stored("", "", "", "", ""), RestorePlan::Action::Keep},            // first start
        {stored("1200", "900", "10000", "7000", ""), RestorePlan::Action::Keep},
        {stored("1200", "900", "10000", "7000", "2"), RestorePlan::Action::Maximise},
        {stored("", "", "", "", "2"), RestorePlan::Action::Maximise},
        {stored("1200", "900", "10000", "7000", "1"), RestorePlan::Action::Keep},
        {stored("1200", "900", "10000", "7000", "0"), RestorePlan::Action::Place},
        {stored("1200", "900", "10000", "7000", " 02 "), RestorePlan::Action::Maximise},
        {stored("1200", "900", "10000", "7000", "x"), RestorePlan::Action::Keep},
        {stored("", "", "", "", "0"), RestorePlan::Action::Keep},
        {stored("abc", "", "", "", "0"), RestorePlan::Action::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plan_restore(c.in, kDesigned, kScreen, 96).action, c.action)
            << c.in.left << "/" << c.in.max;
}

TEST(WindowPlacement, MissingSizeValuesKeepTheDesignedOnes) {
    const RestorePlan plan = plan_restore(stored("300", "", "", "", "0"), kDesigned, kScreen, 96);
    // A left of 300 twips is 20 pixels; the missing top, width and height come from kDesigned.
    EXPECT_EQ(plan.pixels, (Rect{20, 42, 792, 554}));
}

TEST(WindowPlacement, ValuesAreReadAs32BitAndBroughtOntoTheScreen) {
    // 40000 twips does not fit 16 bits; it is a place right of the screen.
    RestorePlan p = plan_restore(stored("40000", "900", "9000", "6000", "0"), kDesigned, kScreen, 96);
    // 40000 / 15 is 2666, beyond the 1280 wide screen, so the 600 wide window is moved to end at
    // its right edge: 1280 - 600 = 680. 900 twips give a top of 60.
    EXPECT_EQ(p.pixels, (Rect{1280 - 600, 60, 600, 400}));

    // Partly off the left and top edges.
    p = plan_restore(stored("-1500", "-300", "9000", "6000", "0"), kDesigned, kScreen, 96);
    // -1500 and -300 twips are -100 and -20 pixels, moved onto the screen's edges.
    EXPECT_EQ(p.pixels, (Rect{0, 0, 600, 400}));

    // Larger than the screen, and beyond 32 bits.
    p = plan_restore(stored("0", "0", "99999999999", "30000", "0"), kDesigned, kScreen, 96);
    // The width reads as the 32-bit maximum and the 2000 pixel height exceeds 1024, so both shrink
    // to the screen.
    EXPECT_EQ(p.pixels, (Rect{0, 0, 1280, 1024}));

    // Nonsense sizes still give a window.
    p = plan_restore(stored("0", "0", "0", "-5", "0"), kDesigned, kScreen, 96);
    // A width of 0 and a height of -5 both come out as 1.
    EXPECT_EQ(p.pixels, (Rect{0, 0, 1, 1}));

    // A screen that does not start at the origin.
    p = plan_restore(stored("0", "0", "9000", "6000", "0"), kDesigned, Rect{1280, 24, 1920, 1056},
                     96);
    // Here the screen starts at 1280, 24, so a window stored at 0, 0 is moved to that corner.
    EXPECT_EQ(p.pixels, (Rect{1280, 24, 600, 400}));
}

TEST(WindowPlacement, TheFrameComesBackOnTheScreenToo) {
    const FrameMargins frame{4, 30, 4, 4};
    // Off the left edge and low enough that only the frame would stick out.
    RestorePlan p = plan_restore(stored("-3000", "9000", "9000", "6000", "0"), kDesigned, kScreen,
                                 96, frame);
    // With 30 above and 4 below the client area, the whole window is 434 high, so the lowest top
    // that keeps it on a 1024 high screen is 590. The left of -200 is raised to 0.
    EXPECT_EQ(p.pixels, (Rect{0, 1024 - 434, 600, 400}));
    // Taller than the screen: the client area gives way to the frame.
    p = plan_restore(stored("0", "0", "9000", "30000", "0"), kDesigned, kScreen, 96, frame);
    // 2000 pixels do not fit, so the client height becomes 1024 - 30 - 4 = 990 and the frame fits
    // as well.
    EXPECT_EQ(p.pixels, (Rect{0, 0, 600, 1024 - 34}));
    // A window already on the screen stays where it is.
    EXPECT_EQ(fit_on_screen(Rect{100, 100, 600, 400}, kScreen, frame), (Rect{100, 100, 600, 400}));
}

TEST(WindowPlacement, ReadsWholeNumbersOnly) {
    EXPECT_EQ(read_int32("1440"), 1440);
    EXPECT_EQ(read_int32(" -75 "), -75);
    EXPECT_EQ(read_int32("+3"), 3);
    // Values past the 32-bit range are clamped to its limits rather than rejected. Only blanks
    // around the number and one sign are allowed, so trailing text or a decimal point makes the
    // read fail.
    EXPECT_EQ(read_int32("2147483648"), 2147483647);
    EXPECT_EQ(read_int32("-99999999999999999999999"), -2147483647 - 1);
    EXPECT_FALSE(read_int32(""));
    EXPECT_FALSE(read_int32("  "));
    EXPECT_FALSE(read_int32("-"));
    EXPECT_FALSE(read_int32("12px"));
    EXPECT_FALSE(read_int32("1.5"));
}

TEST(WindowPlacement, ConvertsAtOtherResolutions) {
    // At 144 dpi a pixel is 10 twips.
    EXPECT_EQ(pixels_to_twips(100, 144), 1000);
    EXPECT_EQ(twips_to_pixels(1000, 144), 100);
    // Conversion rounds to nearest: 7 / 15 is about 0.47 and gives 0, 8 / 15 is about 0.53 and
    // gives 1, and -8 gives -1.
    EXPECT_EQ(twips_to_pixels(7, 96), 0);
    EXPECT_EQ(twips_to_pixels(8, 96), 1);
    EXPECT_EQ(twips_to_pixels(-8, 96), -1);
}

}  // namespace
}  // namespace trallis::shell
