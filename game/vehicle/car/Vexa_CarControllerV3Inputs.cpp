// Driver inputs: the derived inputs the engine and the wheels use, and the keyboard.
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

using engine::math::clamp01;

namespace {

// An input refused as not finite reads as its neutral value until it is put back.
float finiteOr(float value, float neutral) {
    return std::isfinite(value) ? value : neutral;
}

}  // namespace

bool Vexa_CarControllerV3::runEngineAtAwake() {
    return VexaSettings().runEngineAtAwake;
}

bool Vexa_CarControllerV3::autoReverse() {
    return VexaSettings().autoReverse;
}

bool Vexa_CarControllerV3::automaticGear() {
    return VexaSettings().useAutomaticGear;
}

// More than a getter: with an empty tank it shuts down a running engine. _gasInput() calls it, so
// reading the gas can do so too.
float Vexa_CarControllerV3::_fuelInput() {
    if (fuelTank <= 0) {
        if (engineRunning) KillEngine();
        return 0;
    }
    return fuelInput;
}

float Vexa_CarControllerV3::_gasInput() {
    // No gas without fuel, during a gear change or while the rev limiter cuts.
    if (_fuelInput() <= 0 || changingGear || cutGas) return 0;
    // The keyboard leaves gasInput negative when the axis is pulled back; the clamp turns that
    // into no gas.
    const float gas = clamp01(finiteOr(gasInput, 0));
    // In automatic mode the pedals swap meaning in reverse: the brake drives backwards.
    if (automaticGear() && !semiAutomaticGear)
        return direction == 1 ? gas : clamp01(finiteOr(brakeInput, 0));
    return gas;
}

float Vexa_CarControllerV3::_brakeInput() {
    const float brake = clamp01(finiteOr(brakeInput, 0));
    if (automaticGear() && !semiAutomaticGear) {
        if (cutGas) return 0;
        // Any direction other than 1 swaps the pedals, so neutral (0) does as well, to match
        // _gasInput().
        return direction == 1 ? brake : clamp01(finiteOr(gasInput, 0));
    }
    return brake;
}

float Vexa_CarControllerV3::_boostInput() {
    // 1 is the neutral value, returned without NOS, with the tank at 5 or less, or below half gas.
    return useNOS && NoS > 5 && _gasInput() >= 0.5f ? finiteOr(boostInput, 1) : 1.0f;
}

float Vexa_CarControllerV3::_counterSteerInput() const {
    return applyCounterSteering ? driftAngle * counterSteeringFactor : 0.0f;
}

float Vexa_CarControllerV3::_steerInput() const {
    // The sum isn't clamped here: 0.9 plus a counter steer of 0.3 gives 1.2.
    return finiteOr(steerInput, 0) + _counterSteerInput();
}

void Vexa_CarControllerV3::refuseNonFiniteInputs() {
    // Each input passes its own kind number to the guard. The object's name is handed over as a
    // function, so the string is built only if the guard asks for it.
    const auto refuse = [this](float& input, float neutral, unsigned kind, const char* what) {
        if (!inputGuard_.accept(input, kind, what,
                                [this] { return sceneObject().name() + "/Vexa_CarControllerV3"; }))
            input = neutral;
    };
    refuse(gasInput, 0, 0, "throttle input");
    refuse(brakeInput, 0, 1, "brake input");
    refuse(steerInput, 0, 2, "steering input");
    refuse(handbrakeInput, 0, 3, "handbrake input");
    // Neutral is 1 here, not 0, to match _boostInput().
    refuse(boostInput, 1, 4, "boost input");
}

void Vexa_CarControllerV3::readInputs() {
    if (!canControl) {
        // Without control the car is parked on its handbrake, which also opens the clutch in
        // Clutch(). Inputs set by an external controller are left alone.
        if (!externalController) {
            gasInput = 0;
            brakeInput = 0;
            handbrakeInput = 1;
            boostInput = 1;
        }
        return;
    }
    if (externalController) return;
    Vexa_Settings& settings = VexaSettings();
    if (settings.controllerType == Vexa_Settings::ControllerType::Keyboard) readKeyboard(settings);
    // Comes after the keyboard so that it overrides the axis.
    if (permanentGas) gasInput = 1;
}

void Vexa_CarControllerV3::readKeyboard(Vexa_Settings& settings) {
    using engine::Input;
    const float vertical = Input::getAxis(settings.verticalInput);
    // One axis serves both pedals: -0.6 gives a brake of 0.6 and a gas of -0.6, which _gasInput()
    // reads as 0.
    gasInput = vertical;
    brakeInput = clamp01(-vertical);
    handbrakeInput = Input::getKey(settings.handbrakeKB) ? 1.0f : 0.0f;
    steerInput = Input::getAxis(settings.horizontalInput);
    // 2.5 is above the 1.5 that NOS() asks for, so holding the key drains the tank once there is
    // enough gas.
    boostInput = Input::getKey(settings.boostKB) ? 2.5f : 1.0f;

    // Low beams switch on each press, while high beams are lit only as long as their key is held.
    if (Input::getKeyDown(settings.lowBeamHeadlightsKB)) lowBeamHeadLightsOn = !lowBeamHeadLightsOn;
    if (Input::getKeyDown(settings.highBeamHeadlightsKB)) highBeamHeadLightsOn = true;
    if (Input::getKeyUp(settings.highBeamHeadlightsKB)) highBeamHeadLightsOn = false;
    if (Input::getKeyDown(settings.startEngineKB)) KillOrStartEngine();

    const auto toggle = [this](IndicatorsOn state) {
        // Pressing the active indicator's key again turns it off; another indicator's key switches
        // straight over.
        indicatorsOn = indicatorsOn == state ? IndicatorsOn::Off : state;
    };
    if (Input::getKeyDown(settings.rightIndicatorKB)) toggle(IndicatorsOn::Right);
    if (Input::getKeyDown(settings.leftIndicatorKB)) toggle(IndicatorsOn::Left);
    if (Input::getKeyDown(settings.hazardIndicatorKB)) toggle(IndicatorsOn::All);

    NGear = Input::getKey(settings.NGear);
    if (!automaticGear()) {
        if (Input::getKeyDown(settings.shiftGearUp)) GearShiftUp();
        if (Input::getKeyDown(settings.shiftGearDown)) GearShiftDown();
    }
}

void Vexa_CarControllerV3::updateLaunched() {
    const float gas = _gasInput();
    const float dt = engine::Time::deltaTime();
    // Rises with the gas and falls by 1 per second without it. Full gas passes the 0.25 at which
    // Clutch() ends the launch after a quarter of a second, half gas after half a second.
    launched = gas >= 0.1f ? clamp01(launched + gas * dt) : clamp01(launched - dt);
}

}  // namespace game
