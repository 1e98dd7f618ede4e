#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::Vector3;
using game::Vexa_CarControllerV3;
using vehicle_test::CarWorld;
using vehicle_test::TestCar;

namespace {

// Stands in for the level's drift scorer: keeps the signals, one letter per call
// ('S' StartDrfit, 'E' StopDrift), and the last per-frame feed.
class ScorerProbe : public engine::Behaviour, public Vexa_CarControllerV3::DriftScorer {
public:
    std::string signals;
    int feeds = 0;
    bool isDriftingTemp = false;
    float speed = -1;

    void StartDrfit() override { signals += 'S'; }
    void StopDrift() override { signals += 'E'; }
    void feedFromCar(bool drifting, float kmh) override {
        ++feeds;
        isDriftingTemp = drifting;
        speed = kmh;
    }
};

float rearRightSlip(const TestCar& car) {
    engine::WheelHit hit;
    car.engineWheels[3]->getGroundHit(hit);
    return hit.sidewaysSlip;
}

// Throws the car sideways (to its right) at `metresPerSecond`.
void shove(const TestCar& car, float metresPerSecond) {
    car.body->setVelocity(car.car->transform().right() * metresPerSecond);
}

TEST(CarDrift, TheRearRightSlideSignalsTheScorerOncePerPhysicsStep) {
    CarWorld world;
    ScorerProbe* scorer = nullptr;
    world.rt.assemble(
        [&] { scorer = &engine::SceneObject::create("DriftManager").addComponent<ScorerProbe>(); });
    TestCar made = world.addCar();
    Vexa_CarControllerV3& car = *made.car;
    world.runFrames(1);  // started: the car has found the scorer
    ASSERT_EQ(car.manager.tryGet(), scorer);

    const std::uint64_t stepsBefore = world.rt.physicsStepCount();
    world.runSeconds(1);
    EXPECT_EQ(scorer->signals, std::string(world.rt.physicsStepCount() - stepsBefore, 'E'));
    EXPECT_FALSE(car.driftingNow);

    // The car reads the wheel's contact of the step before, so the slide shows one step late.
    scorer->signals.clear();
    shove(made, 6);
    world.runFrames(3);
    EXPECT_LE(scorer->signals.find('S'), 1u) << scorer->signals;
    EXPECT_EQ(scorer->signals.back(), 'S');
    EXPECT_TRUE(car.driftingNow);
    // Every frame the scorer gets the flag and the speed in km/h.
    const int feeds = scorer->feeds;
    world.runFrames(1);
    EXPECT_EQ(scorer->feeds, feeds + 1);
    EXPECT_EQ(scorer->isDriftingTemp, car.driftingNow);
    EXPECT_FLOAT_EQ(scorer->speed, car.speed);

    // Airborne, the rear right wheel reads no slip and counts as not sliding.
    car.transform().setPosition(car.transform().position() + Vector3{0, 5, 0});
    scorer->signals.clear();
    world.runFrames(6);
    EXPECT_EQ(scorer->signals.back(), 'E');
    EXPECT_FALSE(car.driftingNow);
}

TEST(CarDrift, CounterSteeringFollowsTheSlideFromItsSecondStep) {
    CarWorld world;
    TestCar made = world.addCar();
    Vexa_CarControllerV3& car = *made.car;
    struct Step {
        bool drifting;
        float driftAngle;
        float slip;
        float steer;
    };
    std::vector<Step> steps;
    world.addProbe([&] {
        steps.push_back({car.driftingNow, car.driftAngle, rearRightSlip(made), car._steerInput()});
    });
    world.runFrames(1);
    car.steerInput = 0.1f;
    car.counterSteeringFactor = 0.5f;
    world.runFrames(3);
    steps.clear();
    shove(made, 6);
    world.runFrames(4);

    std::size_t first = 0;
    while (first < steps.size() && !steps[first].drifting) ++first;
    ASSERT_LT(first + 1, steps.size());
    EXPECT_GT(std::fabs(steps[first].slip), 0.25f);
    EXPECT_FLOAT_EQ(steps[first].driftAngle, 0);  // the test reads last step's flag
    EXPECT_FLOAT_EQ(steps[first].steer, 0.1f);
    const Step& second = steps[first + 1];
    ASSERT_TRUE(second.drifting);
    EXPECT_FLOAT_EQ(second.driftAngle, second.slip);
    EXPECT_FLOAT_EQ(second.steer, 0.1f + second.slip * 0.5f);

    car.applyCounterSteering = false;
    EXPECT_FLOAT_EQ(car._steerInput(), 0.1f);
}

TEST(CarDrift, WithoutAScorerTheSlideTestStillRuns) {
    CarWorld world;
    TestCar made = world.addCar();
    world.runFrames(2);
    EXPECT_FALSE(made.car->manager);
    shove(made, 6);
    world.runFrames(2);
    EXPECT_TRUE(made.car->driftingNow);
}

}  // namespace
