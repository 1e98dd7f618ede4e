#pragma once
// The panel of on-screen driving controls on the level's control canvas. Every frame it lays
// out the controls of the chosen control scheme (the settings' mobileController: touch buttons,
// device tilt, steering wheel or joystick), reads them, and writes throttle, brake, steering,
// handbrake and boost into the registry's active player car.
//
// Controls that a scheme does not use are hidden, which zeroes them, so summing every steering
// source leaves only the active scheme's. With the settings' controllerType other than Mobile
// the panel hides all its controls when it starts and switches itself off.
//
// The player's steering calibration (SteeringCalibration) shapes what the controls steer: it is
// read from the store when the panel starts and taken again whenever the settings change it.
// A mirrored layout is laid out from the places the controls had when the panel started.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UiRect.h"
#include "game/vehicle/controls/SteeringCalibration.h"

namespace game {

class Vexa_Settings;
class Vexa_UIController;
class Vexa_UIDrag;
class Vexa_UIJoystick;
class Vexa_UISteeringWheelController;

class Vexa_MobileButtons : public engine::Behaviour {
public:
    // Designer-set; brake, left and right are required, the others may be absent.
    engine::Ref<Vexa_UIController> gasButton;
    engine::Ref<Vexa_UIController> gradualGasButton;
    engine::Ref<Vexa_UIController> brakeButton;
    engine::Ref<Vexa_UIController> leftButton;
    engine::Ref<Vexa_UIController> rightButton;
    engine::Ref<Vexa_UIController> handbrakeButton;
    engine::Ref<Vexa_UIController> NOSButton;               // boost, button schemes
    engine::Ref<Vexa_UIController> NOSButtonSteeringWheel;  // boost, placed for the wheel
    engine::Ref<Vexa_UISteeringWheelController> steeringWheel;
    engine::Ref<Vexa_UIJoystick> joystick;
    engine::Ref<Vexa_UIDrag> drag;
    engine::Ref<engine::SceneObject> gearButton;

    float gasInput = 0;            // 0..2: gas and gradual gas add up
    float brakeInput = 0;          // 0..1
    float leftInput = 0;           // 0..1
    float rightInput = 0;          // 0..1
    float steeringWheelInput = 0;  // −1..1
    float handbrakeInput = 0;      // 0..1
    float NOSInput = 1;            // boost multiplier, 1 (none) .. 2.5 (full)
    float gyroInput = 0;           // (tilt − calibrated centre) × gyroSensitivity
    float joystickInput = 0;       // −1..1
    bool canUseNos = false;
    // The brake button's position when the panel started (its rect's anchored position, canvas
    // units), where it returns after the tilt scheme moved it.
    engine::Vector3 orgBrakeButtonPos;
    // What the steering controls are shaped by; the defaults steer as shipped.
    SteeringCalibration calibration;

    // 0 TouchScreen, 1 Gyro, 2 SteeringWheel, 3 Joystick; anything else is ignored.
    void SetMobileController(int index);
    void SetQuality(int index);
    // Asks the chase camera for its next view mode.
    void ChangeCamera();
    // The control's value, or 0 when it is absent.
    static float GetInput(const engine::Ref<Vexa_UIController>& button);
    // Takes a new calibration at once: the layout (mirrored or not), the steering buttons'
    // ramp, the wheel's lock and the shaping of every steering source.
    void applyCalibration(const SteeringCalibration& newCalibration);

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void layOut(const Vexa_Settings& settings);
    void layOutTouchScreen();
    void layOutGyro(const Vexa_Settings& settings);
    void layOutSteeringWheel();
    void layOutJoystick();
    void readControls();
    void writeToCar();
    void restoreBrakeButton();
    void hideAll();
    // Remembers where every control of the canvas was authored.
    void rememberLayout();
    void layOutMirrored(bool mirrored);

    struct Placement {
        engine::Ref<engine::UiRect> rect;
        engine::Vector2 anchor, pivot, position, size;
        float rotation = 0;
    };
    std::vector<Placement> authored_;
    std::optional<engine::StaticEvent<const SteeringCalibration&>::Token> calibrationChanges_;
};

}  // namespace game
