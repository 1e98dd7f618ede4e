#pragma once
// A driver for the player car that plays with the on-screen controls a player has: it presses
// and lifts the gas, brake, left, right and handbrake buttons through pointer events (see
// ControlFingers), never the car's inputs. Each frame it
//   - finds the car on the chain of waypoints and steers for a point ahead on it (pure
//     pursuit, the look-ahead growing with speed);
//   - keeps the speed that the bends ahead allow, braking in time for them;
//   - drifts through bends sharp enough for it: a handbrake flick into the bend at the entry
//     with the throttle held, then throttle and counter-steer to hold the slide along the
//     bend until it opens, then grip again;
//   - backs away, steering the other way, when it has been stuck on the throttle (nose
//     against a barrier after a spin).
// Give it the waypoints, the car and (unless the shipped names serve) the control names;
// it acts from its first frame. Used by tests, and by the headless autoplay.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/level/ControlFingers.h"
#include "game/level/WaypointChain.h"

namespace game {

class Vexa_CarControllerV3;

class WaypointDriver : public engine::Behaviour {
public:
    struct Tuning {
        float topSpeed = 150;            // km/h on the straights
        float cornerGrip = 7.0f;         // m/s² of sideways acceleration the car holds
        float braking = 6.0f;            // m/s² the driver plans to brake at
        float lookAheadBase = 5;         // m
        float lookAheadPerSpeed = 0.4f;  // m per m/s
        float wheelbase = 2.6f;          // m
        float speedBand = 3;             // km/h over the target before the brake goes on
        // Drifting.
        float driftCurvature = 1 / 55.0f;  // 1/m: bends at least this sharp are drifted
        float driftTurn = 60;              // degrees a bend must turn in all to be drifted
        float driftGrip = 12;              // m/s² sideways while sliding (the car's helpers
                                           // hold a slide tighter than a grip turn)
        float driftEntryGrip = 14;         // m/s² the entry speed of a drifted bend is planned at
        float driftEntrySpeed = 40;        // km/h at least to start a drift
        float flickSeconds = 0.2f;         // s of handbrake at the entry, once steered in
        float holdSlipDegrees = 10;        // body slip the driver aims for while sliding
        float slipGain = 0.02f;            // steering per degree of slip off the aim
        float pathGain = 3.5f;             // share of the pursuit steer added while sliding
        float speedGain = 0.1f;            // throttle per km/h short of the speed the line needs
        float maxSlipDegrees = 45;         // past this the driver gives up the slide
        float maxDriftLateral = 4.5f;      // m off the chain at which a slide is given up
        // Getting unstuck.
        float stuckSpeed = 3;         // km/h below which a car on the throttle counts as stuck
        float stuckSeconds = 2;       // s stuck before the driver backs away
        float reverseSeconds = 1.5f;  // s of reversing
    };

    enum class Phase { Grip, Flick, Slide, Reverse };

    std::vector<engine::Ref<engine::SceneObject>> waypoints;  // in driving order
    engine::Ref<Vexa_CarControllerV3> car;  // empty: the registry's active player vehicle
    ControlFingers::Names controls;
    int firstPointerId = 20;  // fingers 20 … 24, clear of a player's own
    Tuning tuning;

    // What it did.
    Phase phase = Phase::Grip;
    int drifts = 0;         // flicks started
    int reversals = 0;      // times it backed away
    float targetSpeed = 0;  // km/h, the last planned
    float lateral = 0;      // m off the chain, the last seen
    float bodySlip = 0;     // degrees from the nose to the direction of travel, the last seen

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    struct Bend {
        std::size_t first = 0;  // waypoint where it starts
        std::size_t last = 0;
        float turn = 0;  // degrees, positive turning right
    };

    Vexa_CarControllerV3* driven() const;
    void plan();
    float plannedSpeed(const WaypointChain::Place& at) const;  // km/h
    float pursuitSteer(const WaypointChain::Place& at, engine::Vector3 heading) const;
    float slideSpeed(const WaypointChain::Place& at, engine::Vector3 velocity) const;  // km/h
    const Bend* bendAhead(const WaypointChain::Place& at, float within) const;
    void drive(float gas, float brake, float steer, bool handbrake);

    std::optional<WaypointChain> chain_;
    std::optional<ControlFingers> fingers_;
    std::vector<float> cornerSpeeds_;  // km/h at each waypoint
    std::vector<Bend> bends_;
    std::size_t segment_ = 0;
    const Bend* bend_ = nullptr;  // the bend being drifted
    double phaseStart_ = 0;
    double flickStart_ = -1;  // when the handbrake went on; -1 while steering in
    double movingAt_ = 0;     // when the car last moved, or the driver last let off
    Vexa_CarControllerV3* car_ = nullptr;
};

}  // namespace game
