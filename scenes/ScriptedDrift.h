#pragma once
// A scripted left-hand drift on the drift pad, driven with the inputs a player has (throttle,
// brake, steering, handbrake): accelerate to the entry speed, flick left with the handbrake,
// then hold the slide with counter-steer and throttle, straighten out and brake while the scorer
// banks the drift. The figures it collects feed the tests and `sideslip --testdrive drift`.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/level/DriftTelemetry.h"
#include "scenes/DriftPadScene.h"

namespace game {
class Vexa_CarControllerV3;
class DriftManager;
}  // namespace game

namespace scenes {

struct ScriptedDriftPlan {
    float entrySpeed = 60;         // km/h at which the flick starts
    float flickSeconds = 0.3f;     // s of full left lock with the handbrake pulled
    float holdSeconds = 4.0f;      // s of counter-steer and throttle after the flick
    float holdThrottle = 1.0f;     // 0..1 while holding the slide
    float targetSlipDegrees = 25;  // body slip the driver aims for while holding
    float steerGain = 0.08f;       // steering input per degree of body slip off the target
    float slipRateGain = 0.01f;    // steering input per degree/s of body slip change
    float settleSeconds = 3.0f;    // s of straight running after the slide, for the scorer to bank
    float coastSeconds = 0.75f;    // s of those before the brakes go on
    float recoverSeconds = 1.5f;   // s of the straight run in which a spin still counts
    double timeoutSeconds = 30;    // s before the run gives up reaching the entry speed
    std::string carFile;           // the car to drive (content path); empty: the pad's own
};

struct SpeedSample {
    double time;     // s since the run began
    float speed;     // km/h
    float bodySlip;  // degrees, positive when the car moves towards its right
};

struct ScriptedDriftReport {
    bool reachedEntrySpeed = false;
    bool spunOut = false;              // body slip past 90 degrees from the flick to the recovery
    float entrySpeed = 0;              // km/h when the flick began
    float topSpeed = 0;                // km/h
    double slideSeconds = 0;           // s with rear right |sideways slip| > 0.25
    double longestSlideSeconds = 0;    // s, the longest unbroken slide
    float peakBodySlip = 0;            // degrees, from the flick to the recovery
    float holdBodySlip = 0;            // degrees, mean |body slip| while the driver holds the slide
    float peakRearRightSlip = 0;       // |sideways slip|
    int driftStarts = 0;               // physics steps that signalled StartDrfit
    int driftStops = 0;                // physics steps that signalled StopDrift
    float pointsBanked = 0;            // the scorer's banked total at the end
    float pointsBeforeMultiplier = 0;  // the drift's own points when it was banked
    float multiplierAtClose = 1;       // the scorer's multiplier when the drift was banked
    double bankDelaySeconds = 0;       // s from the last sliding step to the banking frame
    int coins = 0;                     // the scorer's earnedCoin at the end
    double runSeconds = 0;
    // What the player hears of the tyres, counted in frames (a slide frame ends with the rear
    // right wheel sliding) and measured at the end of each frame.
    int slideFrames = 0;
    int slideFramesWithSkidSound = 0;  // of those, frames in which a skid source sounded
    // s from the last slide frame to the first frame without skid sound after it (the whole
    // rest of the run when the sound never stopped).
    double skidSoundAfterSlideSeconds = 0;
    std::vector<SpeedSample> trace;         // every 0.5 s
    std::vector<game::DriftRecord> drifts;  // the scorer's drifts, from the pad's telemetry

    // Figures that are not finite are written as null (JSON has no infinity).
    std::string toJson() const;
};

// Runs the plan on a drift pad assembled in the current runtime (scenes::assembleDriftPad),
// at `fps` frames per second of game time. `afterFrame`, when set, runs after every frame with
// the pad (a test mixes the frame's sound there).
ScriptedDriftReport runScriptedDrift(const ScriptedDriftPlan& plan = {}, double fps = 60,
                                     const std::function<void(const DriftPad&)>& afterFrame = {});

}  // namespace scenes
