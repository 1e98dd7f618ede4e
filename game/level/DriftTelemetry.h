#pragma once
// What every drift of a run looked like, kept next to the drift scorer: from the frame the
// scorer opens a drift to the frame it closes it, the car's slip angle and speed and the
// scorer's multiplier and points, once a frame, and why the drift ended. The result panel plots
// it, the reports write it as JSON, and writeDriftPlot draws it into a file.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace game {

class DriftManager;

enum class DriftEnd {
    Open,         // still open when the figures were read
    TimerRanOut,  // the car stopped sliding and the scorer's drift time passed
    LevelEnded,   // the level ended with the drift open
    Spin,         // the car turned past 90 degrees to its way of travel
    Crash,        // the car hit something hard while the drift was open
};
const char* driftEndName(DriftEnd end);  // "timer ran out", "level ended", ...

struct DriftSample {
    double time = 0;       // s of game time since the telemetry began
    float slipAngle = 0;   // degrees between the car's heading and its way of travel, + right
    float speed = 0;       // km/h
    float multiplier = 1;  // the scorer's
    float points = 0;      // the drift's points before the multiplier
};

struct DriftRecord {
    double start = 0, end = 0;  // s of game time since the telemetry began
    std::vector<DriftSample> samples;
    DriftEnd why = DriftEnd::Open;
    float peakSlipAngle = 0;  // degrees, the largest |slip angle|
    float banked = 0;         // points the scorer banked for it (points × multiplier)
};

// The body's slip angle in degrees: where the car travels against where it points (0 below
// 1 m/s, where the angle says nothing), positive when it moves towards its right.
float bodySlipDegrees(const Vexa_CarControllerV3& car);

// {"drifts": [{"start", "end", "why", "peakSlipAngle", "banked", "samples": [[time, slip angle,
// speed, multiplier, points], ...]}, ...]}; figures that are not finite are null.
std::string driftsJson(const std::vector<DriftRecord>& drifts);

class DriftTelemetry : public engine::Behaviour {
public:
    engine::Ref<DriftManager> scorer;       // unset: the scene's scorer
    engine::Ref<Vexa_CarControllerV3> car;  // unset: the registry's player car
    float crashSpeed = 3;                   // m/s of impact that counts as a crash

    const std::vector<DriftRecord>& drifts() const { return drifts_; }
    // s of game time since the telemetry began.
    double now() const;

    void onCreate() override;
    void onLateUpdate() override;

private:
    DriftManager* theScorer() const;
    Vexa_CarControllerV3* theCar() const;
    void close(DriftEnd why);

    std::vector<DriftRecord> drifts_;
    bool open_ = false;
    bool spun_ = false;
    bool crashed_ = false;
    double startedAt_ = 0;  // s, the runtime's time when the telemetry began
    float lastTotal_ = 0;   // the scorer's banked total the frame before
};

}  // namespace game
