/*
 * Checks which value type the key table gives to a stored progress key, and that it gives none to
 * a text it does not recognise. One parameterised test compares a single key with its expected
 * type, and the two lists below feed it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/progress/ProgressKeyTable.h"

namespace {

using game::keys::KeyType;

// An empty type means that the table must reject the key.
struct KeyCase {
    std::string key;
    std::optional<KeyType> type;
};

class ProgressKeyTable : public ::testing::TestWithParam<KeyCase> {};

// The key is printed on failure because the cases have no names of their own and GoogleTest only
// numbers them.
TEST_P(ProgressKeyTable, GivesEveryKeyItsType) {
    EXPECT_EQ(game::keys::keyType(GetParam().key), GetParam().type) << GetParam().key;
}

// Index rules differ between families: "Car0" is a valid key while "Color0" is not.
// "Car99999999999" has only digits after its prefix, but the number is beyond a 32-bit integer,
// whose largest value is 2147483647, so it must be rejected and not wrapped to some other index.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProgressKeyTable,
    ::testing::Values(KeyCase{"TotalScore_", KeyType::Float}, KeyCase{"BestScore_", KeyType::Float},
                      KeyCase{"Sensitivity", KeyType::Float}, KeyCase{"CurrentCar", KeyType::Int},
                      KeyCase{"Propertiespanel", KeyType::Int},
                      KeyCase{"CurrentLevel", KeyType::Int}, KeyCase{"audio", KeyType::Int},
                      KeyCase{"music", KeyType::Int}, KeyCase{"QualitySettings", KeyType::Int},
                      KeyCase{"Controls", KeyType::Int}, KeyCase{"wheel", KeyType::Int},
                      KeyCase{"tutorial", KeyType::String}, KeyCase{"startCount", KeyType::String},
                      KeyCase{"CountingPlay", KeyType::String},
                      // "ColorChange" is a fixed key although it starts like the "Color" family.
                      KeyCase{"ColorChange", KeyType::Int}, KeyCase{"Car0", KeyType::Int},
                      KeyCase{"Car10", KeyType::Int}, KeyCase{"Color1", KeyType::Int},
                      KeyCase{"glassColor8", KeyType::Int}, KeyCase{"level6", KeyType::Int},
                      // Families are spelt as the game builds them: no padding, sign or stray text,
                      // and swatch numbers start at 1.
                      KeyCase{"Car", std::nullopt}, KeyCase{"Car03", std::nullopt},
                      KeyCase{"Car-1", std::nullopt}, KeyCase{"Car+1", std::nullopt},
                      KeyCase{"Car3x", std::nullopt}, KeyCase{"Color0", std::nullopt},
                      KeyCase{"glassColor0", std::nullopt}, KeyCase{"Car99999999999", std::nullopt},
                      // Keys are case-sensitive.
                      KeyCase{"totalScore_", std::nullopt}, KeyCase{"Audio", std::nullopt},
                      KeyCase{"car3", std::nullopt}, KeyCase{"", std::nullopt}));

// A second list for the same test needs its own prefix, since GoogleTest builds the full test
// names from it.
INSTANTIATE_TEST_SUITE_P(SteeringCalibration, ProgressKeyTable,
                         ::testing::Values(KeyCase{"SteeringDeadZone", KeyType::Float},
                                           KeyCase{"SteeringCurve", KeyType::Float},
                                           KeyCase{"TiltCentre", KeyType::Float},
                                           KeyCase{"MirroredControls", KeyType::Int}));

}  // namespace
