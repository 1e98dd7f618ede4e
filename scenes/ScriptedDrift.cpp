/*
 * Drives a car through a planned slide and measures it. runScriptedDrift assembles the pad, adds
 * one object carrying a driver and a watcher, and steps the runtime until the driver reaches its
 * last phase or the frame limit runs out. The driver moves through its phases in onUpdate and
 * writes the car's inputs; the watcher reads the car, its wheels and the scorer in physics steps,
 * updates and late updates. Both write to the same report through pointers, and the closing totals
 * are filled in after the last frame. toJson then turns the report into text.
 */
#include "scenes/ScriptedDrift.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/level/DriftManager.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace scenes {
namespace {

using engine::Vector3;
using game::bodySlipDegrees;
using game::Vexa_CarControllerV3;

constexpr float slideThreshold = 0.25f;  // rear right |sideways slip| that counts as a slide
constexpr float crawlSpeed = 8;          // km/h below which the driver stops braking with the pedal

// Writes the player's inputs once a frame, as the on-screen controls would.
class DriftDriver : public engine::Behaviour {
public:
    // Phases run in this order, except that a car too slow to reach the entry speed goes from
    // Accelerate straight to Done.
    enum class Phase { Accelerate, Flick, Hold, Settle, Done };

    Vexa_CarControllerV3* car = nullptr;
    ScriptedDriftPlan plan;
    ScriptedDriftReport* report = nullptr;
    Phase phase = Phase::Accelerate;
    double phaseStart = 0;
    // Body slip of the previous frame, kept up to date in every phase so that the first Hold frame
    // already has a true rate of change.
    float lastSlip = 0;
    double holdSlipSum = 0;
    int holdFrames = 0;

    void onUpdate() override {
        const double now = engine::Runtime::current().time();
        const double inPhase = now - phaseStart;
        const float slip = bodySlipDegrees(*car);
        switch (phase) {
            case Phase::Accelerate:
                drive(1, 0, 0);
                if (car->speed >= plan.entrySpeed) {
                    report->reachedEntrySpeed = true;
                    report->entrySpeed = car->speed;
                    // The inputs of the current phase stay in force for this frame; the new phase
                    // first drives on the next onUpdate.
                    next(Phase::Flick, now);
                } else if (now > plan.timeoutSeconds) {
                    // A run that times out leaves reachedEntrySpeed false and the report's
                    // entrySpeed at 0.
                    next(Phase::Done, now);
                }
                break;
            case Phase::Flick:
                // Steering of -1 is full left, and the throttle stays open while the handbrake is
                // pulled.
                drive(1, -1, 1);
                if (inPhase >= plan.flickSeconds) next(Phase::Hold, now);
                break;
            case Phase::Hold: {
                // The car counter-steers by itself (its rear slide feeds the front wheels), so
                // the driver steers into the turn while the slide is below the target angle and
                // out of it above.
                const float h = engine::Runtime::current().deltaTime();
                // A frame of zero length gives a rate of 0 instead of a division by zero.
                const float slipRate = h > 0 ? (slip - lastSlip) / h : 0.0f;  // degrees/s
                // Positive steer is to the right, out of this left-hand turn. With the default
                // plan, a slip of 35 degrees growing by 10 degrees/s gives (35 - 25) * 0.08 + 10 *
                // 0.01 = 0.9; a steady 15 degrees gives -0.8, back into the turn.
                const float steer =
                    (slip - plan.targetSlipDegrees) * plan.steerGain + slipRate * plan.slipRateGain;
                drive(plan.holdThrottle, engine::math::clamp(steer, -1.0f, 1.0f), 0);
                holdSlipSum += std::fabs(slip);
                // Running mean, rewritten every Hold frame so that it is valid whenever the run
                // ends. The count is raised before the division, so it is at least 1.
                report->holdBodySlip = static_cast<float>(holdSlipSum / ++holdFrames);
                if (inPhase >= plan.holdSeconds) next(Phase::Settle, now);
                break;
            }
            case Phase::Settle:
                // Straighten out, then brake; near a standstill the handbrake holds the car, as
                // the pedal held at rest would engage reverse and drive it backwards.
                drive(0, 0, 0);
                // Runs after drive(0, 0, 0) because drive clears both brakes. With the default
                // plan the car coasts for 0.75 s, then brakes for the rest of the 3 s.
                if (inPhase > plan.coastSeconds) {
                    const bool crawling = car->speed < crawlSpeed;
                    car->brakeInput = crawling ? 0.0f : 1.0f;
                    car->handbrakeInput = crawling ? 1.0f : 0.0f;
                }
                if (inPhase >= plan.settleSeconds) next(Phase::Done, now);
                break;
            case Phase::Done:
                drive(0, 0, 0);
                break;
        }
        // Must come after the switch, as Hold compares the new slip with the old one.
        lastSlip = slip;
    }

    // From the flick until the car has had time to recover from the slide; what happens later
    // (a long stop that reaches a barrier) says nothing about the drift.
    bool judgingSpin() const {
        if (phase == Phase::Flick || phase == Phase::Hold) return true;
        return phase == Phase::Settle &&
               engine::Runtime::current().time() - phaseStart < plan.recoverSeconds;
    }

private:
    // Sets all four inputs on each call, so nothing is left over from an earlier phase. The foot
    // brake is always released here; Settle applies it afterwards.
    void drive(float gas, float steer, float handbrake) {
        car->gasInput = gas;
        car->brakeInput = 0;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
    }
    void next(Phase p, double now) {
        phase = p;
        phaseStart = now;
    }
};

// Watches every physics step after the car and its wheels have done theirs.
class DriftWatcher : public engine::Behaviour {
public:
    const DriftDriver* driver = nullptr;
    Vexa_CarControllerV3* car = nullptr;
    game::DriftManager* scorer = nullptr;
    ScriptedDriftReport* report = nullptr;
    // Length in seconds of the slide in progress; the first step at or below the threshold puts it
    // back to 0.
    double currentSlide = 0;
    double nextSample = 0;
    double lastSlideTime = 0;
    // The scorer's figures as they stood at the end of the last onLateUpdate, needed because a
    // bank is noticed only once the total has already risen.
    float lastFactor = 1;
    float lastTotal = 0;
    float lastDriftScore = 0;
    bool sliding = false;  // the last physics step ended with the rear right wheel sliding
    double lastSlideFrame = -1;
    // Starts true so that skid sound heard before the first slide is not timed; this also keeps
    // the -1 in lastSlideFrame from being used.
    bool silentSinceSlide = true;

    void onPhysicsStep() override {
        const float h = engine::Runtime::current().deltaTime();
        engine::WheelHit hit;
        car->RearRightWheelCollider->wheelCollider().getGroundHit(hit);
        const float rearSlip = std::fabs(hit.sidewaysSlip);
        report->peakRearRightSlip = std::max(report->peakRearRightSlip, rearSlip);
        // Also read by countSkidSound at the end of the frame, which therefore sees the state of
        // the latest physics step only.
        sliding = rearSlip > slideThreshold;
        if (sliding) {
            lastSlideTime = engine::Runtime::current().time();
            report->slideSeconds += h;
            currentSlide += h;
            report->longestSlideSeconds = std::max(report->longestSlideSeconds, currentSlide);
        } else {
            currentSlide = 0;
        }
        // Exactly one of the two counters rises per step, so together they give the number of
        // physics steps watched.
        if (car->driftingNow) {
            ++report->driftStarts;
        } else {
            ++report->driftStops;
        }
        // The slide figures above cover the whole run; the body slip peak and the spin check below
        // cover only the judged part.
        if (!driver->judgingSpin()) return;
        const float slip = std::fabs(bodySlipDegrees(*car));
        report->peakBodySlip = std::max(report->peakBodySlip, slip);
        // Past 90 degrees the car is travelling partly backwards. The flag is never cleared, so
        // one such step marks the whole run.
        if (slip > 90.0f) report->spunOut = true;
    }

    void onUpdate() override {
        const double now = engine::Runtime::current().time();
        report->topSpeed = std::max(report->topSpeed, car->speed);
        if (now >= nextSample) {
            report->trace.push_back({now, car->speed, bodySlipDegrees(*car)});
            // Advances by a fixed half second instead of restarting from now, so late frames don't
            // make the sampling times drift.
            nextSample += 0.5;
        }
    }

    void onLateUpdate() override {
        // The scorer banks a drift by raising its total; the multiplier it used is the one it
        // showed the frame before.
        if (scorer->totalDriftScore > lastTotal) {
            // Each new bank overwrites these three figures, so after several drifts they describe
            // the last one banked.
            report->multiplierAtClose = lastFactor;
            report->pointsBeforeMultiplier = lastDriftScore;
            report->bankDelaySeconds = engine::Runtime::current().time() - lastSlideTime;
        }
        // Refreshed only after the comparison above; done earlier, a rise in the total could never
        // be seen.
        lastTotal = scorer->totalDriftScore;
        lastFactor = scorer->driftFactor;
        lastDriftScore = scorer->driftScore;
        countSkidSound();
    }

private:
    // One wheel is enough. Missing wheels or sources are skipped, and a source playing at zero
    // volume counts as silent.
    bool skidSounding() const {
        for (const auto& wheel : car->allWheelColliders) {
            const engine::AudioSource* source = wheel ? wheel->audioSource.tryGet() : nullptr;
            if (source && source->isPlaying() && source->volume > 0) return true;
        }
        return false;
    }

    void countSkidSound() {
        const double now = engine::Runtime::current().time();
        const bool sounding = skidSounding();
        if (sliding) {
            lastSlideFrame = now;
            silentSinceSlide = false;
            ++report->slideFrames;
            if (sounding) ++report->slideFramesWithSkidSound;
        } else if (!silentSinceSlide) {
            // Grows each frame until the first silent one, which is still included, then stays
            // fixed until another slide. If the last slide frame was at 10.0 s and the first
            // silent one at 10.4 s, the result is 0.4 s.
            report->skidSoundAfterSlideSeconds = now - lastSlideFrame;
            silentSinceSlide = !sounding;
        }
    }
};

}  // namespace

ScriptedDriftReport runScriptedDrift(const ScriptedDriftPlan& plan, double fps,
                                     const std::function<void(const DriftPad&)>& afterFrame) {
    ScriptedDriftReport report;
    engine::Runtime& rt = engine::Runtime::current();
    const DriftPad pad = assembleDriftPad(driftPadFile, plan.carFile);
    DriftDriver* driver = nullptr;
    rt.assemble([&] {
        engine::SceneObject& o = engine::SceneObject::create("ScriptedDriver");
        driver = &o.addComponent<DriftDriver>();
        driver->car = pad.car.controller;
        driver->plan = plan;
        driver->report = &report;
        DriftWatcher& watcher = o.addComponent<DriftWatcher>();
        watcher.driver = driver;
        watcher.car = pad.car.controller;
        watcher.scorer = pad.scorer;
        watcher.report = &report;
    });
    const double start = rt.time();
    // Upper limit in case the driver never reaches Done: the longest each phase may take plus one
    // spare second. The default plan gives 38.3 s, or about 2300 frames at 60 fps.
    const int maxFrames = static_cast<int>(std::ceil(
        (plan.timeoutSeconds + plan.flickSeconds + plan.holdSeconds + plan.settleSeconds + 1) *
        fps));
    for (int i = 0; i < maxFrames && driver->phase != DriftDriver::Phase::Done; ++i) {
        rt.frame(1.0 / fps);
        // Also runs after the frame in which the driver reaches Done, before the loop condition
        // ends the run.
        if (afterFrame) afterFrame(pad);
    }
    report.runSeconds = rt.time() - start;
    report.pointsBanked = pad.scorer->totalDriftScore;
    report.coins = game::DriftManager::earnedCoin;
    report.drifts = pad.telemetry->drifts();
    return report;
}

std::string ScriptedDriftReport::toJson() const {
    // JSON has no infinity or NaN: a figure that is not finite (a car flung off by bad content)
    // is written as null, so the report still parses.
    auto number = [](double value, const char* format) -> std::string {
        // Must be tested before formatting, as snprintf would write inf or nan, which JSON doesn't
        // accept.
        if (!std::isfinite(value)) return "null";
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    };
    std::string out = "{\n";
    // Every entry ends in a comma, so another entry must follow; the telemetry object closes the
    // list without one.
    auto add = [&](const char* key, double value, const char* format = "%.3f") {
        out += std::string("  \"") + key + "\": " + number(value, format) + ",\n";
    };
    out +=
        std::string("  \"reachedEntrySpeed\": ") + (reachedEntrySpeed ? "true" : "false") + ",\n";
    out += std::string("  \"spunOut\": ") + (spunOut ? "true" : "false") + ",\n";
    add("entrySpeedKmh", entrySpeed);
    add("topSpeedKmh", topSpeed);
    add("timeInSlideSeconds", slideSeconds);
    add("longestSlideSeconds", longestSlideSeconds);
    add("peakBodyAngleDegrees", peakBodySlip);
    add("holdBodyAngleDegrees", holdBodySlip);
    add("peakRearRightSidewaysSlip", peakRearRightSlip);
    // Whole-number counts pass through a double, and "%.0f" prints them without decimals.
    add("driftStartSignals", driftStarts, "%.0f");
    add("driftStopSignals", driftStops, "%.0f");
    add("pointsBanked", pointsBanked);
    add("pointsBeforeMultiplier", pointsBeforeMultiplier);
    add("multiplierAtClose", multiplierAtClose, "%.0f");
    add("bankDelaySeconds", bankDelaySeconds);
    add("coins", coins, "%.0f");
    add("runSeconds", runSeconds);
    add("slideFrames", slideFrames, "%.0f");
    add("slideFramesWithSkidSound", slideFramesWithSkidSound, "%.0f");
    add("skidSoundAfterSlideSeconds", skidSoundAfterSlideSeconds);
    // Starting from the first sample keeps the minimum from sticking at 0; a run without samples
    // reports 0.
    float minSpeed = trace.empty() ? 0 : trace.front().speed, sum = 0;
    for (const SpeedSample& s : trace) {
        minSpeed = std::min(minSpeed, s.speed);
        sum += s.speed;
    }
    out += "  \"speedTrace\": {\n";
    // The minimum and mean come from the half-second samples, but the maximum is the per-frame top
    // speed, so it can be higher than any listed point.
    out += "    \"samples\": " + std::to_string(trace.size()) +
           ", \"intervalSeconds\": 0.5, \"minKmh\": " + number(minSpeed, "%.2f") +
           ", \"maxKmh\": " + number(topSpeed, "%.2f") +
           ", \"meanKmh\": " + number(trace.empty() ? 0.0 : sum / trace.size(), "%.2f") + ",\n";
    out += "    \"points\": [";
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // The separator goes before each point except the first, so an empty trace gives a valid
        // empty array.
        out += std::string(i ? ", " : "") + "[" + number(trace[i].time, "%.1f") + ", " +
               number(trace[i].speed, "%.2f") + ", " + number(trace[i].bodySlip, "%.2f") + "]";
    }
    out += "]\n  },\n";
    out += "  \"telemetry\": " + game::driftsJson(drifts) + "\n}\n";
    return out;
}

}  // namespace scenes
