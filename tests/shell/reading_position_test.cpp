#include <gtest/gtest.h>

#include "shell/reading_position.h"

namespace trallis::shell {
namespace {

// Pages `width` pixels wide with the given aspects, 6 pixel margins and
// 3 pixel gaps, as a view fitted to its width lays them out.
PageColumn column(std::vector<double> aspects, double width) {
    PageColumn c{std::move(aspects), 0, 6, 6, 3};
    double height = c.margin_top + c.margin_bottom;
    for (double a : c.aspects) height += a * width;
    height += static_cast<double>(c.aspects.size() - 1) * c.spacing;
    c.document_height = static_cast<int>(height);
    return c;
}

TEST(ReadingPosition, PositionAtAScrollOffset) {
    // Three pages 300 high: tops at 6, 309 and 612.
    const PageColumn c = column({1.5, 1.5, 1.5}, 200);
    struct Case {
        int scroll;
        ReadingPosition expected;
    };
    for (const Case& k : {Case{0, {0, 0}}, Case{6, {0, 0}}, Case{156, {0, 0.5}},
                          Case{307, {0, 1}}, Case{309, {1, 0}}, Case{762, {2, 0.5}},
                          Case{5000, {2, 1}}}) {
        EXPECT_EQ(reading_position_at(c, k.scroll), k.expected) << k.scroll;
    }
}

TEST(ReadingPosition, TheSamePlaceAfterThePagesGrow) {
    const PageColumn narrow = column({1.5, 1.5, 1.5}, 200);
    const PageColumn wide = column({1.5, 1.5, 1.5}, 400);
    const ReadingPosition middle_of_second = reading_position_at(narrow, 459);
    EXPECT_EQ(middle_of_second, (ReadingPosition{1, 0.5}));
    // Pages 600 high: the second starts at 609.
    EXPECT_EQ(scroll_for(wide, middle_of_second), 909);
    EXPECT_EQ(scroll_for(narrow, middle_of_second), 459);
}

TEST(ReadingPosition, PagesOfDifferentShapesAndEdges) {
    // A landscape page after a portrait one: 300 and 150 high.
    const PageColumn mixed = column({1.5, 0.75}, 200);
    EXPECT_EQ(scroll_for(mixed, {1, 0}), 309);
    EXPECT_EQ(reading_position_at(mixed, 384), (ReadingPosition{1, 0.5}));
    // A page beyond the column is its last; nothing to lay out gives 0.
    EXPECT_EQ(scroll_for(mixed, {9, 0}), 309);
    EXPECT_EQ(scroll_for(PageColumn{}, {3, 0.5}), 0);
    EXPECT_EQ(reading_position_at(PageColumn{}, 40), ReadingPosition{});
}

}  // namespace
}  // namespace trallis::shell
