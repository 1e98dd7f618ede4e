/*
 * Checks how a car's mass is divided among its wheels from their positions around the centre of
 * mass. Each layout is compared with lever-rule figures and then tested for balance: the shares
 * must add up to the car's mass and their moments must cancel. A separate case puts the centre of
 * mass outside the wheels, where exact balance is impossible without negative shares.
 */
#include "engine/physics/WheelSprungMass.h"

#include <gtest/gtest.h>

#include <numeric>

namespace engine {
namespace {

struct Layout {
    const char* name;
    std::vector<Vector2> offsets;  // (x, z) from the centre of mass
    std::vector<float> expected;   // kg, for 1200 kg
};

TEST(WheelSprungMass, LeverRuleAboutTheCentreOfMass) {
    const Layout layouts[] = {
        {"centred",
         {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}},
         {300, 300, 300, 300}},
        // Front axle 1.0 m ahead, rear 1.6 m behind: the front carries 1.6 / 2.6 of the car.
        {"nose heavy",
         {{-0.8f, 1.0f}, {0.8f, 1.0f}, {-0.8f, -1.6f}, {0.8f, -1.6f}},
         {369.23f, 369.23f, 230.77f, 230.77f}},
        // Left wheels 0.6 m out, right ones 1.0 m: the left carries 1.0 / 1.6.
        {"offset sideways",
         {{-0.6f, 1.3f}, {1.0f, 1.3f}, {-0.6f, -1.3f}, {1.0f, -1.3f}},
         {375, 225, 375, 225}},
        {"two on a line", {{0, 1.0f}, {0, -2.0f}}, {800, 400}},
        {"one wheel", {{0.0f, 0.0f}}, {1200}},
    };
    for (const Layout& layout : layouts) {
        const std::vector<float> shares = WheelSprungMass::shares(layout.offsets, 1200);
        // Must stop the test on a mismatch, since the loop below indexes the expected values and
        // offsets by share.
        ASSERT_EQ(shares.size(), layout.expected.size()) << layout.name;
        Vector2 moment;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            EXPECT_NEAR(shares[i], layout.expected[i], 0.5f) << layout.name << " wheel " << i;
            moment += layout.offsets[i] * shares[i];
        }
        EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0f), 1200, 0.01f)
            << layout.name;
        // Total and moment alone do not settle four shares: in the centred layout, 600 kg on each
        // of two diagonal wheels would balance too. The expected column pins the even split.
        EXPECT_NEAR(moment.magnitude(), 0, 1) << layout.name;
    }
}

TEST(WheelSprungMass, CentreOfMassOutsideTheWheelsLoadsOnlyTheNearest) {
    // All wheels lie ahead of the centre of mass. Pure balance would need 1440 kg on the pair at
    // 0.5 m and -240 kg on the pair at 3.0 m, so the shares must stay at zero or above and still
    // total 1200.
    const std::vector<Vector2> offsets{{-0.8f, 3.0f}, {0.8f, 3.0f}, {-0.8f, 0.5f}, {0.8f, 0.5f}};
    const std::vector<float> shares = WheelSprungMass::shares(offsets, 1200);
    for (float s : shares) EXPECT_GE(s, 0);
    EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0f), 1200, 0.01f);
    EXPECT_GT(shares[2], shares[0]);
}

}  // namespace
}  // namespace engine
