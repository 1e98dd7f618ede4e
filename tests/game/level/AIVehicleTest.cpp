/*
 * Leads AIVehicle past hand-placed waypoints and checks which one it heads for, whether it reports
 * wrong-way driving, and how it counts and times laps. A test sets up the poses, runs frames and
 * reads the follower's fields or the static GameManager::carWrongWay. The level fixture adds a car
 * chooser and an AIControl, where the stored car index decides which follower receives the first
 * waypoint, so that index has to be stored before the level is built.
 */
#include "game/level/AIVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "game/level/AIControl.h"
#include "game/level/ChoosePlayerCar.h"
#include "game/level/GameManager.h"
#include "game/progress/ProgressKeys.h"
#include "tests/support/TempDirectory.h"

using engine::Quaternion;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using game::AIVehicle;
using game::GameManager;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

// The yaw matters as much as the place: wrong-way detection compares the car's heading with the
// way the waypoint faces.
SceneObject& waypoint(Vector3 position, float yawDegrees) {
    SceneObject& node = SceneObject::create("Waypoint");
    node.transform().setPositionAndRotation(position, Quaternion::euler(0, yawDegrees, 0));
    return node;
}

// A car with its follower and a front point 1 m ahead of its origin.
struct Car {
    SceneObject* root = nullptr;
    SceneObject* front = nullptr;
    AIVehicle* follower = nullptr;

    explicit Car(const std::string& name = "Car") {
        root = &SceneObject::create(name);
        front = &SceneObject::create("FrontPoint");
        front->transform().setParent(&root->transform(), false);
        front->transform().setLocalPosition({0, 0, 1});
        follower = &root->addComponent<AIVehicle>();
        follower->frontPoint = *front;
    }
    void place(Vector3 position, float yawDegrees) const {
        root->transform().setPositionAndRotation(position, Quaternion::euler(0, yawDegrees, 0));
    }
};

TEST(AIVehicle, MovesOnOneWaypointPerFrameWhileWithinReachAndWrapsAfterTheLast) {
    Runtime rt;
    Car car;
    Car farCar("FarCar");
    rt.assemble([&] {
        // Three waypoints on one spot, 2.9 m from the front point: each frame reaches the next.
        for (int i = 0; i < 3; ++i) car.follower->nodes.push_back(waypoint({0, 0, 3.9f}, 0));
        // Exactly at the reach distance is not within it.
        farCar.place({10, 0, 0}, 0);
        // The front point is at z = 1, exactly 3 m short of z = 4. The second waypoint is needed
        // to reveal a wrong advance: with a single one the index would wrap back to 0 and look
        // unchanged.
        farCar.follower->nodes.push_back(waypoint({10, 0, 4}, 0));
        farCar.follower->nodes.push_back(waypoint({10, 0, 4}, 0));
    });
    std::vector<int> visited;
    for (int frame = 0; frame < 4; ++frame) {
        rt.frame(frameSeconds);
        visited.push_back(car.follower->current_Node);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(farCar.follower->current_Node, 0);
}

struct HeadingCase {
    float carYaw;  // degrees, against a waypoint facing +z
    bool wrongWay;
};

class WrongWay : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(WrongWay, IsSetWhenTheFrontFacesMoreThan120DegreesAway) {
    Runtime rt;
    Car car;
    rt.assemble([&] {
        car.place({0, 0, 0}, GetParam().carYaw);
        car.follower->nodes.push_back(waypoint({0, 0, 50}, 0));
    });
    GameManager::carWrongWay = !GetParam().wrongWay;  // written every frame, whatever it held
    rt.frame(frameSeconds);
    EXPECT_EQ(GameManager::carWrongWay, GetParam().wrongWay);
}

// 115 and 125 bracket the 120 degree limit. A yaw of 270 is 90 degrees to the other side, so it is
// not the wrong way although the raw number exceeds 120.
INSTANTIATE_TEST_SUITE_P(Headings, WrongWay,
                         ::testing::Values(HeadingCase{0, false}, HeadingCase{90, false},
                                           HeadingCase{115, false}, HeadingCase{125, true},
                                           HeadingCase{180, true}, HeadingCase{270, false}));

TEST(AIVehicle, FollowsARingForTwoLapsAndFlagsDrivingItBackwards) {
    engine::Log::clear();
    Runtime rt;
    Car car;
    // Waypoints are 45 degrees apart, about 15 m on this ring, while a frame moves the car about
    // 0.5 m. So the car cannot jump over a 3 m reach, and is never within reach of two waypoints
    // at once.
    constexpr int nodeCount = 8;
    constexpr float radius = 20;  // m
    // Ring position at angle a (degrees, clockwise seen from above); driving towards larger a
    // the car faces a + 90.
    auto onRing = [&](float a) {
        const float r = a * engine::math::deg2Rad;
        return Vector3{radius * std::sin(r), 0, radius * std::cos(r)};
    };
    rt.assemble([&] {
        for (int i = 0; i < nodeCount; ++i) {
            const float a = 360.0f * static_cast<float>(i) / nodeCount;
            car.follower->nodes.push_back(waypoint(onRing(a), a + 90));
        }
    });

    std::vector<int> visited;
    bool everWrongWay = false;
    const float degreesPerFrame = 1.5f;
    // 750 / 1.5 gives 500 steps and the loop includes both ends, so the last pose is at 750
    // degrees: 30 past waypoint 0 on the third lap and still short of waypoint 1 at 45.
    const int forwardFrames = static_cast<int>((720 + 30) / degreesPerFrame);
    for (int frame = 0; frame <= forwardFrames; ++frame) {
        const float a = static_cast<float>(frame) * degreesPerFrame;
        car.place(onRing(a), a + 90);
        rt.frame(frameSeconds);
        // Keeps changes only, so a waypoint headed for over many frames is listed once. At angle 0
        // the front point is already 1 m from waypoint 0, so the list starts with 1.
        if (visited.empty() || visited.back() != car.follower->current_Node)
            visited.push_back(car.follower->current_Node);
        everWrongWay = everWrongWay || GameManager::carWrongWay;
    }
    std::vector<int> twoLaps;
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 1; i <= nodeCount; ++i) twoLaps.push_back(i % nodeCount);
    twoLaps.push_back(1);  // the third lap has begun
    EXPECT_EQ(visited, twoLaps);
    EXPECT_FALSE(everWrongWay);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);

    // Turned round, heading back away from waypoint 1.
    bool alwaysWrongWay = true;
    // Waypoint 1 faces 135 degrees. Over these 20 frames the car's heading goes from 660 to 631.5
    // degrees, the same as 300 to 271.5, which is 165 down to 136.5 degrees away from it. A much
    // longer run would drop below the 120 degree limit.
    for (int frame = 0; frame < static_cast<int>(30 / degreesPerFrame); ++frame) {
        const float a = 750 - static_cast<float>(frame) * degreesPerFrame;
        car.place(onRing(a), a - 90);
        rt.frame(frameSeconds);
        alwaysWrongWay = alwaysWrongWay && GameManager::carWrongWay;
    }
    EXPECT_TRUE(alwaysWrongWay);
    EXPECT_EQ(car.follower->current_Node, 1);
}

// A level's cars, each with a follower, the car chooser and the waypoint control.
class WaypointLevel : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<engine::ProgressStore>(dir.path());
        engine::ProgressStore::setCurrent(store.get());
        engine::Log::clear();
    }
    void build(int carCount) {
        rt.assemble([&] {
            // The cars stay at the origin, far from both waypoints, so none is reached while
            // frames run.
            first = &waypoint({0, 0, 100}, 0);
            second = &waypoint({0, 0, 200}, 0);
            for (int i = 0; i < carCount; ++i) {
                cars.emplace_back("Car" + std::to_string(i));
                cars.back().follower->nodes = {*first, *second};
            }
            auto& chooser = SceneObject::create("Chooser").addComponent<game::ChoosePlayerCar>();
            for (const Car& car : cars) chooser.Cars.push_back(*car.root);
            control = &SceneObject::create("Waypoints").addComponent<game::AIControl>();
            control->firstAINode = *first;
            control->startPoint = *first;
        });
    }

    // Members are destroyed in reverse order: the runtime goes before the store that its
    // components use, and the store before the directory it was opened on.
    test::TempDirectory dir;
    std::unique_ptr<engine::ProgressStore> store;
    Runtime rt;
    std::vector<Car> cars;
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    game::AIControl* control = nullptr;
};

struct ChosenCase {
    int stored;
    std::size_t car;
};

class AIControlChoice : public WaypointLevel, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(AIControlChoice, HandsTheFirstWaypointToTheCarTheChooserActivated) {
    store->setInt(game::keys::CurrentCar, GetParam().stored);
    build(3);
    EXPECT_EQ(game::AIControl::manage.tryGet(), control);
    rt.frame(frameSeconds);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(cars[i].root->activeSelf(), i == GetParam().car);
        EXPECT_EQ(cars[i].follower->nextNode.tryGet(), i == GetParam().car ? first : nullptr);
    }
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

// With three cars the index wraps: 4 becomes 4 - 3 = 1 and -1 becomes 3 - 1 = 2.
INSTANTIATE_TEST_SUITE_P(StoredIndexes, AIControlChoice,
                         ::testing::Values(ChosenCase{0, 0}, ChosenCase{4, 1}, ChosenCase{-1, 2}));

TEST_F(WaypointLevel, LapTimesCountOnceWhileAtTheStartAndAgainAfterLeavingIt) {
    build(1);
    AIVehicle& follower = *cars[0].follower;
    follower.wrongNode = *first;
    rt.frame(frameSeconds);  // heading for the start point: one lap
    rt.frame(frameSeconds);
    rt.frame(frameSeconds);
    // The first frame closes lap 1 with one frame on the clock and restarts it. The two frames
    // after it count no further lap, yet the clock runs on to two frames.
    EXPECT_EQ(follower.currentLap, 1);
    EXPECT_FLOAT_EQ(follower.playerLastTime, static_cast<float>(frameSeconds));
    EXPECT_FLOAT_EQ(follower.playerBestTime, static_cast<float>(frameSeconds));
    EXPECT_NEAR(follower.playerCurrentTime, 2 * frameSeconds, 1e-6);

    follower.current_Node = 1;  // heading elsewhere: the hold ends, the next frame counts
    rt.frame(frameSeconds);
    rt.frame(frameSeconds);
    // One frame ends the hold and the next counts lap 2, so the clock has reached 2 + 2 = 4
    // frames. That is slower than the first lap, so the best time stays at one frame.
    EXPECT_EQ(follower.currentLap, 2);
    EXPECT_NEAR(follower.playerLastTime, 4 * frameSeconds, 1e-6);
    EXPECT_FLOAT_EQ(follower.playerBestTime, static_cast<float>(frameSeconds));
}

}  // namespace
