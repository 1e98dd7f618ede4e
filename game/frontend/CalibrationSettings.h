#pragma once
// The steering calibration in the settings panel: the dead-zone and response-curve sliders, the
// tilt-centring button and the layout button, beside the menu's sensitivity slider. It shows
// the stored calibration when it is created, stores each change at once under its key and
// tells controls on screen about it (SteeringCalibration::changed). The menu stores the
// sensitivity itself; this only follows its slider.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/vehicle/controls/SteeringCalibration.h"

namespace game {

class CalibrationSettings : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Slider> sensitivity;            // the menu's slider
    engine::Ref<engine::Slider> steeringDeadZone;       // fraction of full lock
    engine::Ref<engine::Slider> steeringCurve;          // 0 linear .. 1 progressive
    engine::Ref<engine::TextLabel> tiltCentreText;      // the stored centre, in g
    engine::Ref<engine::TextLabel> mirroredLayoutText;  // which side the steering is on

    // The texts of the layout button.
    std::string steeringLeftText = "STEERING LEFT";
    std::string steeringRightText = "STEERING RIGHT";

    // What the settings show now, the sliders included.
    const SteeringCalibration& calibration() const { return calibration_; }

    void onCreate() override;

    // Bound to the settings' controls: the sliders' changes, the centring and layout buttons.
    void SensitivityChanged();
    void EditDeadZone();
    void EditCurve();
    // Takes the phone's sideways tilt of this moment as straight ahead.
    void RecentreTilt();
    // Swaps the sides of the pedals and the steering.
    void ToggleMirroredLayout();

private:
    void showTexts();
    void announce();

    SteeringCalibration calibration_;
};

}  // namespace game
