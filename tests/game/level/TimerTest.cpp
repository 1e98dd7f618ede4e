/*
 * Checks the clock text built from whole minutes and seconds; 600 s gives 10 and 0, so the fixed
 * zero makes it "010:00".
 */
#include "game/level/Timer.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, TheClockPutsALiteralZeroBeforeTheMinutes) {
    struct Case {
        int left;  // s
        const char* shown;
    };
    for (const Case& c : {Case{89, "01:29"}, Case{60, "01:00"}, Case{59, "00:59"}, Case{9, "00:09"},
                          Case{0, "00:00"}, Case{600, "010:00"}, Case{1199, "019:59"}}) {
        EXPECT_EQ(game::Timer::clockText(c.left / 60, c.left % 60), c.shown) << c.left;
    }
}

}  // namespace
