/*
 * Checks the two steps from measured frame times to a starting quality: the median frame in
 * seconds and the level it allows.
 */
#include "app/FirstRunQuality.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstRunQuality, AMachineThatDrawsLowWellUnderAFrameStartsHigher) {
    struct Case {
        double medianMs;
        int level;
    };
    for (const Case& c : {Case{0, 0}, Case{1.5, 2}, Case{3.0, 2}, Case{3.1, 1}, Case{7.0, 1},
                          Case{7.1, 0}, Case{16.7, 0}, Case{40, 0}}) {
        EXPECT_EQ(app::affordableQualityLevel(c.medianMs / 1000), c.level) << c.medianMs << " ms";
    }
}

TEST(FirstRunQuality, TheMedianIgnoresAFewSlowFrames) {
    EXPECT_EQ(app::medianSeconds({}), 0);
    // Sorted, the middle value is 0.004; the mean would be 0.1422.
    EXPECT_EQ(app::medianSeconds({0.004, 0.5, 0.003, 0.004, 0.2}), 0.004);
}

}  // namespace
