/*
 * Checks that asking for a quality level outside the valid range returns false, logs an error each
 * time and changes neither the level nor the version.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"

using engine::QualitySettings;

namespace {

TEST(QualitySettings, ALevelThatDoesNotExistIsRefusedAndTheCurrentOneKept) {
    engine::Runtime rt;
    ASSERT_EQ(QualitySettings::levelCount(), 3);
    ASSERT_TRUE(QualitySettings::setLevel(0));
    const auto version = QualitySettings::version();
    engine::Log::clear();

    // With three levels the valid ones are 0 to 2, so this is the first number past the end.
    EXPECT_FALSE(QualitySettings::setLevel(3));  // a stored level + 1 read back as a level
    EXPECT_FALSE(QualitySettings::setLevel(-1));

    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_EQ(QualitySettings::currentLevel().name, "Low");
    EXPECT_EQ(QualitySettings::version(), version);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "quality level"), 2u);
}

}  // namespace
