#include "game/level/WaypointDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {
namespace {

using engine::Vector3;
using engine::math::clamp;
using engine::math::deg2Rad;
using engine::math::rad2Deg;
using Control = ControlFingers::Control;

constexpr float kmh = 3.6f;           // km/h per m/s
constexpr float planHorizon = 250;    // m of chain ahead the speed plan looks at
constexpr float entryLead = 6;        // m before a drifted bend the flick starts
constexpr double steerInTimeout = 1;  // s: a flick whose steering never comes is dropped

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Degrees from `from` to `to` about up, positive turning right.
float turnDegrees(Vector3 from, Vector3 to) {
    return Vector3::signedAngle(flat(from), flat(to), Vector3::up());
}

}  // namespace

Vexa_CarControllerV3* WaypointDriver::driven() const {
    if (car) return car.tryGet();
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    return registry ? registry->activePlayerVehicle.tryGet() : nullptr;
}

void WaypointDriver::onStart() {
    plan();
    fingers_.emplace(sceneObject().runtime(), controls, firstPointerId);
}

void WaypointDriver::onDisable() {
    if (fingers_) fingers_->liftAll();
}

void WaypointDriver::plan() {
    std::vector<Vector3> points;
    for (const auto& w : waypoints) points.push_back(w->transform().position());
    chain_.reset();
    if (points.size() < 3) return;
    chain_.emplace(std::move(points));
    const WaypointChain& c = *chain_;
    const std::size_t n = c.size();
    // Bends: runs of waypoints turning the same way at least as sharply as a drift asks.
    bends_.clear();
    std::size_t scanned = 0;
    // Start the scan on a waypoint outside any bend, so no bend is split at the lap's end.
    std::size_t origin = 0;
    while (origin < n && std::fabs(c.curvature(origin)) >= tuning.driftCurvature) ++origin;
    while (origin < n && scanned < n) {
        const std::size_t at = (origin + scanned) % n;
        const float k = c.curvature(at);
        if (std::fabs(k) < tuning.driftCurvature) {
            ++scanned;
            continue;
        }
        Bend b{at, at, 0};
        while (scanned < n &&
               std::fabs(c.curvature((origin + scanned) % n)) >= tuning.driftCurvature &&
               (c.curvature((origin + scanned) % n) > 0) == (k > 0)) {
            const std::size_t w = (origin + scanned) % n;
            b.last = w;
            b.turn += turnDegrees(c.direction(w + n - 1), c.direction(w));
            ++scanned;
        }
        if (std::fabs(b.turn) >= tuning.driftTurn) bends_.push_back(b);
    }
    // Speeds from the sharpest turn at and beside each waypoint; a drifted bend is entered
    // faster than it could be gripped round.
    std::vector<bool> drifted(n, false);
    for (const Bend& b : bends_)
        for (std::size_t w = b.first;; w = (w + 1) % n) {
            drifted[w] = true;
            if (w == b.last) break;
        }
    cornerSpeeds_.assign(n, tuning.topSpeed);
    for (std::size_t i = 0; i < n; ++i) {
        float sharpest = 0;
        bool drift = false;
        for (std::size_t k = n - 1; k <= n + 1; ++k) {
            sharpest = std::max(sharpest, std::fabs(c.curvature(i + k)));
            drift = drift || drifted[(i + k) % n];
        }
        const float grip = drift ? tuning.driftEntryGrip : tuning.cornerGrip;
        if (sharpest > 0)
            cornerSpeeds_[i] = std::min(tuning.topSpeed, std::sqrt(grip / sharpest) * kmh);
    }
}

float WaypointDriver::plannedSpeed(const WaypointChain::Place& at) const {
    const WaypointChain& c = *chain_;
    float best = std::min(cornerSpeeds_[at.segment], cornerSpeeds_[(at.segment + 1) % c.size()]);
    float d = c.pieceLength(at.segment) - at.along;
    for (std::size_t k = 1; k < c.size() && d < planHorizon; ++k) {
        const std::size_t w = (at.segment + k) % c.size();
        const float corner = cornerSpeeds_[w] / kmh;
        best = std::min(best, std::sqrt(corner * corner + 2 * tuning.braking * d) * kmh);
        d += c.pieceLength(w);
    }
    return best;
}

float WaypointDriver::pursuitSteer(const WaypointChain::Place& at, Vector3 heading) const {
    const Vector3 position = car_->transform().position();
    const float v = car_->rigid->velocity().magnitude();
    const float look = tuning.lookAheadBase + tuning.lookAheadPerSpeed * v;
    const Vector3 target = chain_->ahead(at, look);
    const float alpha = turnDegrees(heading, target - position) * deg2Rad;
    const float wheel = std::atan(2 * tuning.wheelbase * std::sin(alpha) / look) * rad2Deg;
    const float lock = std::max(1.0f, car_->steerAngle);
    return wheel / lock;
}

float WaypointDriver::slideSpeed(const WaypointChain::Place& at, Vector3 velocity) const {
    // The curvature that reaches the pursuit point from the way the car moves, turned the
    // bend's way; a slide turning too tight needs more speed, one running wide less.
    const Vector3 position = car_->transform().position();
    const float v = velocity.magnitude();
    const float look = tuning.lookAheadBase + tuning.lookAheadPerSpeed * v;
    const Vector3 target = chain_->ahead(at, look);
    const float alpha = turnDegrees(velocity, target - position) * deg2Rad;
    const float curvature = (bend_->turn > 0 ? 1.0f : -1.0f) * 2 * std::sin(alpha) / look;
    if (curvature * tuning.driftGrip < 1e-3f) return tuning.topSpeed;
    return std::min(tuning.topSpeed, std::sqrt(tuning.driftGrip / curvature) * kmh);
}

const WaypointDriver::Bend* WaypointDriver::bendAhead(const WaypointChain::Place& at,
                                                      float within) const {
    const WaypointChain& c = *chain_;
    float d = c.pieceLength(at.segment) - at.along;
    for (std::size_t k = 1; k < c.size() && d <= within; ++k) {
        const std::size_t w = (at.segment + k) % c.size();
        for (const Bend& b : bends_)
            if (b.first == w) return &b;
        d += c.pieceLength(w);
    }
    return nullptr;
}

void WaypointDriver::drive(float gas, float brake, float steer, bool handbrake) {
    ControlFingers& f = *fingers_;
    f.track(Control::Gas, car_->gasInput, gas);
    f.track(Control::Brake, car_->brakeInput, brake);
    f.steer(car_->steerInput, clamp(steer, -1.0f, 1.0f));
    f.hold(Control::Handbrake, handbrake);
}

void WaypointDriver::onUpdate() {
    car_ = driven();
    if (!car_ || !chain_ || !fingers_ || !car_->rigid) return;
    const WaypointChain& c = *chain_;
    const Vector3 position = car_->transform().position();
    const WaypointChain::Place at = c.locate(position, segment_);
    segment_ = at.segment;
    lateral = at.lateral;

    const Vector3 velocity = flat(car_->rigid->velocity());
    const Vector3 nose = flat(car_->transform().forward());
    const float speed = car_->speed;  // km/h
    // Body slip: from the nose to the way the car moves, positive to the right.
    const float slip = velocity.magnitude() > 2 ? turnDegrees(nose, velocity) : 0.0f;
    const double now = engine::Runtime::current().time();
    targetSpeed = plannedSpeed(at);
    bodySlip = slip;

    if (speed > tuning.stuckSpeed || car_->gasInput < 0.5f) movingAt_ = now;
    auto next = [&](Phase p) {
        phase = p;
        phaseStart_ = now;
    };
    auto grip = [&] {
        const float error = targetSpeed - speed;
        const float gas = clamp(0.3f + error / 10, 0.0f, 1.0f);
        const float brake = error < -tuning.speedBand ? clamp(-error / 15, 0.3f, 1.0f) : 0.0f;
        drive(brake > 0 ? 0 : gas, brake, pursuitSteer(at, nose), false);
    };

    switch (phase) {
        case Phase::Grip: {
            if (now - movingAt_ > tuning.stuckSeconds) {
                next(Phase::Reverse);
                ++reversals;
                drive(0, 1, -pursuitSteer(at, nose), false);
                break;
            }
            const Bend* b = bendAhead(at, entryLead);
            if (b && b != bend_ && speed >= tuning.driftEntrySpeed) {
                bend_ = b;
                flickStart_ = -1;
                next(Phase::Flick);
                ++drifts;
            } else {
                if (!b) bend_ = nullptr;
                grip();
                break;
            }
            [[fallthrough]];
        }
        case Phase::Flick: {
            // Steer in, and pull the handbrake once the wheels are most of the way round.
            const float into = bend_->turn > 0 ? 1.0f : -1.0f;
            const bool steeredIn = car_->steerInput * into > 0.7f;
            drive(1, 0, into, steeredIn || flickStart_ >= 0);
            if (!steeredIn && flickStart_ < 0) {
                if (now - phaseStart_ > steerInTimeout) next(Phase::Grip);
                break;
            }
            if (flickStart_ < 0) flickStart_ = now;
            if (now - flickStart_ >= tuning.flickSeconds) {
                flickStart_ = -1;
                next(Phase::Slide);
            }
            break;
        }
        case Phase::Slide: {
            const bool pastBend = [&] {
                // Past the bend's last waypoint; the slide begins a little before its first.
                const std::size_t n = c.size();
                const std::size_t fromFirst = (segment_ + n - bend_->first) % n;
                const std::size_t length = (bend_->last + n - bend_->first) % n;
                return fromFirst <= n / 2 && fromFirst > length;
            }();
            if (pastBend || std::fabs(slip) > tuning.maxSlipDegrees ||
                std::fabs(at.lateral) > tuning.maxDriftLateral) {
                next(Phase::Grip);
                grip();
                break;
            }
            // Hold the slip at its aim as a player does, counter-steering when it grows, and
            // steer for the line; the speed sets how tight the slide turns.
            const float aim = (bend_->turn > 0 ? -1.0f : 1.0f) * tuning.holdSlipDegrees;
            const float steer =
                (slip - aim) * tuning.slipGain + tuning.pathGain * pursuitSteer(at, velocity);
            const float needed = slideSpeed(at, velocity);
            const float gas = clamp(0.5f + (needed - speed) * tuning.speedGain, 0.0f, 1.0f);
            drive(gas, 0, steer, false);
            break;
        }
        case Phase::Reverse:
            // The brake drives backwards once the car stands; steering the other way turns
            // the nose towards the line.
            drive(0, 1, -pursuitSteer(at, nose), false);
            if (now - phaseStart_ >= tuning.reverseSeconds) {
                movingAt_ = now;
                next(Phase::Grip);
            }
            break;
    }
}

}  // namespace game
