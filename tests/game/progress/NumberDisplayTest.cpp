/*
 * Checks the number texts through tables of values, with the edge cases where rounding, sign or
 * precision could change the result.
 */
#include "game/progress/NumberDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberDisplay, WholeNumbersRoundedHalfAwayFromZeroAndZeroIsEmpty) {
    struct Case {
        double value;
        const char* shown;
    };
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and flooring would wrongly
    // give 1. 16777217 is 2^24 + 1, which a float cannot hold, so the value must stay a double
    // throughout.
    const Case cases[] = {
        {0.0, ""},
        {-0.0, ""},
        {0.4, ""},
        {-0.4, ""},
        {0.5, "1"},
        {-0.5, "-1"},
        {1.5, "2"},
        {2.5, "3"},
        {-2.5, "-3"},
        {0.49999999999999994, ""},
        {10000.0, "10000"},
        {12345.4999, "12345"},
        {1e7, "10000000"},
        {16777217.0, "16777217"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
        {std::nan(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(game::formatWholeNumber(c.value), c.shown) << c.value;
}

TEST(NumberDisplay, FloatsShowTheirShortestTextAndFloorsDropTheFraction) {
    struct Case {
        float value;
        const char* defaultText;
        const char* floored;
    };
    // Flooring goes towards minus infinity, so -0.5 becomes "-1". It also drops the sign of
    // negative zero and writes 1e7 in full, where the default text keeps "-0" and "1e+07".
    const Case cases[] = {
        {0.0f, "0", "0"},         {3.0f, "3", "3"},
        {12.5f, "12.5", "12"},    {1500.0f, "1500", "1500"},
        {0.1f, "0.1", "0"},       {-0.5f, "-0.5", "-1"},
        {-0.0f, "-0", "0"},       {1e7f, "1e+07", "10000000"},
        {123.9f, "123.9", "123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::defaultFloatText(c.value), c.defaultText) << c.value;
        EXPECT_EQ(game::floorText(c.value), c.floored) << c.value;
    }
}

}  // namespace
