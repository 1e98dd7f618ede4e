/*
 * Watches the scorer and the car once a frame and keeps a record for each drift. onLateUpdate
 * opens, samples and closes records, while the collision handler only raises a flag that close
 * later turns into the reason. Times count from onCreate, and driftsJson turns the finished or
 * still open records into text.
 */
#include "game/level/DriftTelemetry.h"

#include <cmath>
#include <cstdio>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/level/DriftManager.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

const char* driftEndName(DriftEnd end) {
    switch (end) {
        case DriftEnd::Open:
            return "open";
        case DriftEnd::TimerRanOut:
            return "timer ran out";
        case DriftEnd::LevelEnded:
            return "level ended";
        case DriftEnd::Spin:
            return "spin";
        case DriftEnd::Crash:
            return "crash";
    }
    // Reached only by a value outside the enumerators.
    return "open";
}

float bodySlipDegrees(const Vexa_CarControllerV3& car) {
    // In the car's own axes x is sideways and z is forward: (5, 0, 5) gives 45 degrees, and
    // rolling straight backwards gives 180. Vertical speed is left out.
    const engine::Vector3 v = car.transform().inverseTransformDirection(car.rigid->velocity());
    if (std::hypot(v.x, v.z) < 1.0f) return 0.0f;
    return std::atan2(v.x, v.z) * engine::math::rad2Deg;
}

void DriftTelemetry::onCreate() {
    startedAt_ = engine::Runtime::current().time();
    Vexa_CarControllerV3::OnVexaPlayerCollision.subscribe(
        *this, [this](Vexa_CarControllerV3*, const engine::Collision& contact) {
            // Contacts outside an open drift are ignored.
            if (open_ && contact.relativeVelocity.magnitude() >= crashSpeed) crashed_ = true;
        });
}

double DriftTelemetry::now() const {
    return engine::Runtime::current().time() - startedAt_;
}

DriftManager* DriftTelemetry::theScorer() const {
    // Looked up on each call, so a scorer that appears after this component is still found.
    if (DriftManager* s = scorer.tryGet()) return s;
    return DriftManager::instance.tryGet();
}

Vexa_CarControllerV3* DriftTelemetry::theCar() const {
    if (Vexa_CarControllerV3* c = car.tryGet()) return c;
    const Vexa_SceneManager* registry = Vexa_SceneManager::instance.tryGet();
    return registry ? registry->activePlayerVehicle.tryGet() : nullptr;
}

// After the scorer's update: a drift is open while the scorer says it is drifting and scoring.
void DriftTelemetry::onLateUpdate() {
    const DriftManager* s = theScorer();
    const Vexa_CarControllerV3* c = theCar();
    // A frame without scorer, car or body is skipped whole: an open drift stays open and gets no
    // sample.
    if (!s || !c || !c->rigid) return;
    const bool drifting = s->isDrifting && s->isDrift;
    // If isDrift is still set, it was isDrifting that fell, which is the scorer's timer; otherwise
    // scoring itself was switched off.
    if (open_ && !drifting) close(s->isDrift ? DriftEnd::TimerRanOut : DriftEnd::LevelEnded);
    if (!open_ && drifting) {
        open_ = true;
        // Both flags belong to one drift, so an earlier crash must not carry over.
        spun_ = crashed_ = false;
        DriftRecord record;
        record.start = now();
        drifts_.push_back(record);
    }
    if (open_) {
        // Taken after the push above, which may move the records.
        DriftRecord& record = drifts_.back();
        const float slip = bodySlipDegrees(*c);
        record.samples.push_back({now(), slip, s->speed, s->driftFactor, s->driftScore});
        record.peakSlipAngle = std::max(record.peakSlipAngle, std::fabs(slip));
        if (std::fabs(slip) > 90.0f) spun_ = true;
        // Kept current each frame, so a drift read while open has a usable end.
        record.end = now();
    }
    // The scorer banks a closed drift by raising its total, in the frame it closes or the next.
    if (!drifts_.empty() && s->totalDriftScore > lastTotal_ && !open_)
        drifts_.back().banked += s->totalDriftScore - lastTotal_;
    // Updated even while a drift is open, so only the latest rise is credited: a total going from
    // 120 to 200 adds 80 to the last drift.
    lastTotal_ = s->totalDriftScore;
}

// Needs an open drift, whose record is the last one. A crash outranks a spin when both happened,
// and LevelEnded stays whatever the flags say.
void DriftTelemetry::close(DriftEnd why) {
    open_ = false;
    DriftRecord& record = drifts_.back();
    // What went wrong in the drift says more than the timer that closed it afterwards.
    if (why == DriftEnd::TimerRanOut)
        why = crashed_ ? DriftEnd::Crash : spun_ ? DriftEnd::Spin : why;
    record.why = why;
    record.end = now();
}

std::string driftsJson(const std::vector<DriftRecord>& drifts) {
    const auto number = [](double v) -> std::string {
        // JSON has no notation for NaN or infinity. Other values keep four significant digits:
        // 123.456 becomes 123.5 and 123456 becomes 1.235e+05.
        if (!std::isfinite(v)) return "null";
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", v);
        return text;
    };
    std::string out = "{\"drifts\": [";
    for (std::size_t i = 0; i < drifts.size(); ++i) {
        const DriftRecord& d = drifts[i];
        out += i ? ",\n  " : "\n  ";
        out += "{\"start\": " + number(d.start) + ", \"end\": " + number(d.end) + ", \"why\": \"" +
               driftEndName(d.why) + "\", \"peakSlipAngle\": " + number(d.peakSlipAngle) +
               ", \"banked\": " + number(d.banked) + ", \"samples\": [";
        for (std::size_t k = 0; k < d.samples.size(); ++k) {
            const DriftSample& p = d.samples[k];
            out += (k ? ", [" : "[") + number(p.time) + ", " + number(p.slipAngle) + ", " +
                   number(p.speed) + ", " + number(p.multiplier) + ", " + number(p.points) + "]";
        }
        out += "]}";
    }
    // With no drifts the result is {"drifts": []} on one line.
    out += drifts.empty() ? "]}" : "\n]}";
    return out;
}

}  // namespace game
