// The same drive in two fresh worlds gives the same trace of poses and wheel readings.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/physics/PoseTrace.h"
#include "tests/scenes/WheelTestCar.h"

using namespace wheel_test;

namespace {

// Throttle, a right turn with the throttle still on, then brakes.
std::uint64_t drive(float steer) {
    CarOnTrack scene;
    physics_test::PoseTrace trace;
    auto record = [&] {
        trace.add(scene.car.position());
        trace.add(scene.car.body->transform().rotation());
        for (const WheelCollider* wheel : scene.car.wheels) {
            engine::WheelHit hit;
            wheel->getGroundHit(hit);
            for (float v : {wheel->rpm(), hit.forwardSlip, hit.sidewaysSlip, hit.force})
                trace.add(v);
        }
    };
    scene.car.throttle(1);
    scene.run(2.0, record);
    scene.car.steer(steer);
    scene.run(2.0, record);
    scene.car.throttle(0);
    scene.car.brake(1);
    scene.run(2.0, record);
    return trace.hash();
}

TEST(WheelCarDeterminism, TwoFreshWorldsGiveTheSameHashedTrace) {
    const std::uint64_t first = drive(20);
    EXPECT_EQ(drive(20), first);
    EXPECT_NE(drive(20.5f), first);
}

}  // namespace
