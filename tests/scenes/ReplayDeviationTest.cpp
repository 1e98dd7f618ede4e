// A recorded drift run on the drift pad, played back: the physics re-drives the run from the
// recorded inputs and velocities, and the car must stay on the recorded line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/ScriptedDrift.h"

namespace {

using engine::Vector3;
using game::Vexa_CarControllerV3;
using game::Vexa_Recorder;
using Mode = Vexa_Recorder::Mode;

// Before every physics step of a playback: how far the car is from the pose recorded for it.
class DeviationProbe : public engine::Behaviour {
public:
    Vexa_Recorder* recorder = nullptr;
    Vexa_CarControllerV3* car = nullptr;
    std::size_t step = 0;
    float largest = 0;          // m
    std::size_t largestAt = 0;  // playback step
    float largestTurn = 0;      // degrees
    void onPhysicsStep() override {
        if (recorder->mode != Mode::Play) return;
        const Vexa_Recorder::PlayerTransform& recorded = recorder->Transforms.at(step);
        const float off = Vector3::distance(car->transform().position(), recorded.position);
        if (off > largest) {
            largest = off;
            largestAt = step;
        }
        // Exact for small angles too: twice the angle of the difference's vector part.
        const engine::Quaternion d = car->transform().rotation().inverse() * recorded.rotation;
        const float turn =
            2 * std::atan2(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), std::fabs(d.w));
        largestTurn = std::max(largestTurn, turn * engine::math::rad2Deg);
        ++step;
    }
};

TEST(ReplayDeviation, AThirtySecondDriftRunReplaysWithinACentimetreOfItsRecordedPoses) {
    engine::Runtime rt;
    // Recording starts when the car announces itself, at the end of its first frame.
    const auto token =
        Vexa_CarControllerV3::OnVexaPlayerSpawned.subscribe([](Vexa_CarControllerV3*) {
            Vexa_Recorder& recorder = *game::Vexa_SceneManager::Instance()->recorder;
            if (recorder.mode != Mode::Record) recorder.Record();
        });
    scenes::ScriptedDriftPlan plan;
    plan.holdSeconds = 23;     // s: a long slide makes the run 30 s ...
    plan.holdThrottle = 0.4f;  // ... that stays well inside the barriers
    const scenes::ScriptedDriftReport run = scenes::runScriptedDrift(plan);
    Vexa_CarControllerV3::OnVexaPlayerSpawned.unsubscribe(token);
    SCOPED_TRACE(run.toJson());
    ASSERT_TRUE(run.reachedEntrySpeed);
    ASSERT_FALSE(run.spunOut);
    ASSERT_GE(run.longestSlideSeconds, 20.0);

    game::Vexa_SceneManager& registry = *game::Vexa_SceneManager::Instance();
    Vexa_Recorder& recorder = *registry.recorder;
    Vexa_CarControllerV3& car = *registry.activePlayerVehicle;
    // The scripted driver is the player: it leaves, and the replay drives.
    rt.find("ScriptedDriver")->setActive(false);

    DeviationProbe* probe = nullptr;
    rt.assemble([&] {
        probe = &engine::SceneObject::create("DeviationProbe").addComponent<DeviationProbe>();
        probe->recorder = &recorder;
        probe->car = &car;
    });
    rt.frame(1.0 / 60);  // the probe starts
    const std::size_t samples = recorder.Inputs.size();
    ASSERT_GE(samples * rt.fixedStep(), 30.0);
    recorder.Play();
    for (int frame = 0; frame < 60 * 40 && recorder.mode == Mode::Play; ++frame) rt.frame(1.0 / 60);
    EXPECT_EQ(recorder.mode, Mode::Neutral);
    EXPECT_EQ(probe->step, samples);
    std::printf(
        "[ replay   ] %zu samples (%.1f s): largest deviation %.4f m at step %zu, largest "
        "turn %.3f degrees\n",
        samples, samples * rt.fixedStep(), probe->largest, probe->largestAt, probe->largestTurn);
    // The recorder replays this run within about a millimetre and a hundredth of a degree;
    // the bounds leave room for that, so a replay that drifts off its line shows.
    EXPECT_LT(probe->largest, 0.01f);
    EXPECT_LT(probe->largestTurn, 0.1f);
}

}  // namespace
