/*
 * Keeps one working copy of the steering calibration, filled from the store when the component is
 * created. An edit changes one field of that copy, stores it if this class owns its key, and then
 * raises the whole copy, so listeners get a complete calibration and not just the changed field.
 * Because the store is written before the event, a listener that reads the store finds the new
 * value there.
 */
#include "game/frontend/CalibrationSettings.h"

#include <cstdio>

#include "engine/core/Bindings.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

const engine::BindableOperations<CalibrationSettings> bindings{
    {"SensitivityChanged", &CalibrationSettings::SensitivityChanged},
    {"EditDeadZone", &CalibrationSettings::EditDeadZone},
    {"EditCurve", &CalibrationSettings::EditCurve},
    {"RecentreTilt", &CalibrationSettings::RecentreTilt},
    {"ToggleMirroredLayout", &CalibrationSettings::ToggleMirroredLayout}};

void CalibrationSettings::onCreate() {
    calibration_ = SteeringCalibration::stored();
    // Without notifying: restoring a slider must not store it again.
    steeringDeadZone->setValueWithoutNotify(calibration_.deadZone);
    steeringCurve->setValueWithoutNotify(calibration_.curve);
    showTexts();
}

void CalibrationSettings::SensitivityChanged() {
    calibration_.sensitivity = sensitivity->value();
    announce();
}

// The slider is read at the time of the call, since the binding passes no value. The two labels do
// not depend on this field, so they are not refreshed.
void CalibrationSettings::EditDeadZone() {
    calibration_.deadZone = steeringDeadZone->value();
    engine::ProgressStore::current().setFloat(keys::SteeringDeadZone, calibration_.deadZone);
    announce();
}

void CalibrationSettings::EditCurve() {
    calibration_.curve = steeringCurve->value();
    engine::ProgressStore::current().setFloat(keys::SteeringCurve, calibration_.curve);
    announce();
}

void CalibrationSettings::RecentreTilt() {
    // A phone shaken as the button is pressed can read past 1 g.
    constexpr float most = SteeringCalibration::tiltCentreMax;
    // The limit is the same to both sides: a reading below -most is stored as -most, one above it
    // as most, and one between them unchanged.
    calibration_.tiltCentre = engine::math::clamp(engine::Input::acceleration().x, -most, most);
    engine::ProgressStore::current().setFloat(keys::TiltCentre, calibration_.tiltCentre);
    showTexts();
    announce();
}

void CalibrationSettings::ToggleMirroredLayout() {
    calibration_.mirrored = !calibration_.mirrored;
    engine::ProgressStore::current().setInt(keys::MirroredControls, calibration_.mirrored ? 1 : 0);
    showTexts();
    announce();
}

// Both labels are optional: one that is not set or is gone is skipped, and the other is still
// updated.
void CalibrationSettings::showTexts() {
    if (engine::TextLabel* label = mirroredLayoutText.tryGet())
        label->text = calibration_.mirrored ? steeringRightText : steeringLeftText;
    if (engine::TextLabel* label = tiltCentreText.tryGet()) {
        char text[32];
        // The sign is printed for positive values too: 0.1 gives "AT +0.10 G" and -0.256 gives "AT
        // -0.26 G". snprintf cuts a longer text to the buffer and still ends it with a null.
        std::snprintf(text, sizeof text, "AT %+.2f G",
                      static_cast<double>(calibration_.tiltCentre));
        label->text = text;
    }
}

void CalibrationSettings::announce() {
    SteeringCalibration::changed.raise(calibration_);
}

}  // namespace game
