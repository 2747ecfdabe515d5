/*
 * Checks that menu_help_text answers only a caption that matches exactly, access-key ampersand and
 * case included; every other caption here, the empty one too, gets an empty string.
 */
#include <gtest/gtest.h>

#include "shell/menu_tips.h"

namespace trallis::shell {
namespace {

TEST(MenuTips, CaptionsMatchExactlyWithTheirAccessKeys) {
    EXPECT_EQ(menu_help_text("&Contents"), "Contents");
    EXPECT_EQ(menu_help_text("E&xit"), "Exits the application");
    EXPECT_EQ(menu_help_text("Lab Exercises"),
              "Opens Lab Manual. You will find several pre-defined labs for hands-on practice.");
    for (const char* other : {"Contents", "&contents", "Exit", "&Simulator", "&Example Labs", ""})
        EXPECT_EQ(menu_help_text(other), "") << other;
}

}  // namespace
}  // namespace trallis::shell
