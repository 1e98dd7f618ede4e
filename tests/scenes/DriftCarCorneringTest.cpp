#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/DriftPadScene.h"

namespace {

// Ordinary cornering grips: the shipped drift car at a steady 60 km/h on a part-lock turn,
// without the handbrake, keeps a small body angle and never signals a drift.
TEST(DriftCar, OrdinaryCorneringGrips) {
    engine::Runtime rt;
    const scenes::DriftPad pad = scenes::assembleDriftPad();
    game::Vexa_CarControllerV3& car = *pad.car.controller;
    float worstSlip = 0, worstRear = 0;
    bool drifted = false;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        const bool cornering = frame > 60 * 6;
        car.gasInput = engine::math::clamp((60.0f - car.speed) * 0.1f, 0.0f, 1.0f);
        car.steerInput = cornering ? 0.25f : 0.0f;
        rt.frame(1.0 / 60);
        if (!cornering || frame < 60 * 9) continue;  // judge the settled turn
        const engine::Vector3 v = car.transform().inverseTransformDirection(car.rigid->velocity());
        worstSlip = std::max(worstSlip, std::fabs(std::atan2(v.x, v.z)) * engine::math::rad2Deg);
        engine::WheelHit hit;
        car.RearRightWheelCollider->wheelCollider().getGroundHit(hit);
        worstRear = std::max(worstRear, std::fabs(hit.sidewaysSlip));
        drifted = drifted || car.driftingNow;
    }
    EXPECT_NEAR(car.speed, 60.0f, 8.0f);
    EXPECT_LT(worstSlip, 6.0f) << "body angle in degrees";
    EXPECT_LT(worstRear, 0.25f);
    EXPECT_FALSE(drifted);
    RecordProperty("bodyAngleDegrees", std::to_string(worstSlip));
}

}  // namespace
