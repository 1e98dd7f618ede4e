#include "game/vehicle/controls/SteeringCalibration.h"

#include <cmath>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {
namespace {

namespace math = engine::math;

std::set<std::string>& warned() {
    static std::set<std::string> keysAndValues;
    return keysAndValues;
}

void refuse(std::string_view key, const std::string& value, const std::string& expected,
            const std::string& fallback) {
    const std::string line = std::string("steering calibration: stored \"") + std::string(key) +
                             "\" " + value + " is not " + expected + "; steering with " + fallback;
    if (warned().insert(line).second) engine::Log::warning(line);
}

std::string text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// `value` of `key` when it lies within min..max, else `fallback`.
float checked(std::string_view key, float value, float min, float max, float fallback) {
    if (value >= min && value <= max) return value;
    refuse(key, text(value), "within " + text(min) + " .. " + text(max), text(fallback));
    return fallback;
}

// The stored float, or `fallback` when it is absent or outside min..max.
float storedFloat(const engine::ProgressStore& store, std::string_view key, float min, float max,
                  float fallback) {
    if (!store.hasKey(key)) return fallback;
    // A value that is not finite the store refuses and reports itself.
    return checked(key, store.getFloat(key, fallback), min, max, fallback);
}

// |x| through the dead zone: 0 inside it, then stretched to reach 1 at 1.
float outsideDeadZone(float magnitude, float deadZone) {
    if (deadZone <= 0) return magnitude;
    return magnitude <= deadZone ? 0.0f : (magnitude - deadZone) / (1 - deadZone);
}

// |x| through the response curve up to full lock; beyond it (only tilt gets there) as it is.
float alongCurve(float magnitude, float curve) {
    if (curve <= 0 || magnitude >= 1) return magnitude;
    return (1 - curve) * magnitude + curve * magnitude * magnitude * magnitude;
}

}  // namespace

engine::StaticEvent<const SteeringCalibration&> SteeringCalibration::changed;

float SteeringCalibration::analogue(float deflection) const {
    const float shaped = wheel(deflection);
    if (sensitivity == 1) return shaped;
    // More sensitivity reaches full lock sooner but never steers past it, unless the tilt
    // alone already did.
    const float limit = std::max(1.0f, std::fabs(shaped));
    return math::clamp(shaped * sensitivity, -limit, limit);
}

float SteeringCalibration::wheel(float turn) const {
    return std::copysign(alongCurve(outsideDeadZone(std::fabs(turn), deadZone), curve), turn);
}

float SteeringCalibration::buttons(float rightMinusLeft) const {
    return std::copysign(alongCurve(std::fabs(rightMinusLeft), curve), rightMinusLeft);
}

SteeringCalibration SteeringCalibration::stored() {
    SteeringCalibration c;
    if (!engine::ProgressStore::hasCurrent()) return c;
    const engine::ProgressStore& store = engine::ProgressStore::current();
    // 0 is the menu's "never set", which it replaces by 1 on its next start.
    if (store.hasKey(keys::Sensitivity)) {
        const float sensitivity = store.getFloat(keys::Sensitivity, 1);
        if (sensitivity != 0.0f)
            c.sensitivity =
                checked(keys::Sensitivity, sensitivity, sensitivityMin, sensitivityMax, 1);
    }
    c.deadZone = storedFloat(store, keys::SteeringDeadZone, 0, deadZoneMax, 0);
    c.curve = storedFloat(store, keys::SteeringCurve, 0, curveMax, 0);
    c.tiltCentre = storedFloat(store, keys::TiltCentre, -tiltCentreMax, tiltCentreMax, 0);
    if (store.hasKey(keys::MirroredControls)) {
        const int mirrored = store.getInt(keys::MirroredControls);
        if (mirrored == 0 || mirrored == 1) {
            c.mirrored = mirrored == 1;
        } else {
            refuse(keys::MirroredControls, std::to_string(mirrored), "0 or 1",
                   "the shipped layout");
        }
    }
    return c;
}

void SteeringCalibration::forgetWarnings() {
    warned().clear();
}

}  // namespace game
