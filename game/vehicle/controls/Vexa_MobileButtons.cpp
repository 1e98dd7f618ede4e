/*
 * Chooses a layout by the settings' scheme, polls the controls into fields and sums those fields
 * into the active car, once per frame. The path closes into a loop through canUseNos: writeToCar
 * copies it from the car and the next frame's layout uses it to show or hide boost. At start the
 * authored places must be recorded before the first calibration is applied, because mirroring
 * works from that record. orgBrakeButtonPos links calibration, which sets it, to the layouts,
 * which use it to undo the tilt scheme's move of the brake.
 */
#include "game/vehicle/controls/Vexa_MobileButtons.h"

#include <type_traits>

#include "engine/core/Bindings.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiRect.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/controls/Vexa_UIController.h"
#include "game/vehicle/controls/Vexa_UIDrag.h"
#include "game/vehicle/controls/Vexa_UIJoystick.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {
namespace {

using Scheme = Vexa_Settings::MobileController;

// Changes the control's active flag only when it differs; true when it changed. An absent
// optional control is skipped.
template <class T>
bool show(const engine::Ref<T>& control, bool shown) {
    engine::SceneObject* object = nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        object = control.tryGet();
    } else {
        if (const T* c = control.tryGet()) object = &c->sceneObject();
    }
    // False for a control already in the wanted state lets a layout that runs every frame tell the
    // one frame in which its scheme begins.
    if (!object || object->activeSelf() == shown) return false;
    object->setActive(shown);
    return true;
}

engine::UiRect& rectOf(const Vexa_UIController& control) {
    engine::UiRect* rect = control.getComponent<engine::UiRect>();
    if (!rect) {
        throw engine::MissingReferenceError("the control \"" + control.name() + "\" has no UiRect");
    }
    return *rect;
}

// Null for an absent control as well as for one without a rect, where the overload above throws;
// layOutMirrored only compares the result.
const engine::UiRect* rectOf(const engine::Ref<Vexa_UIController>& control) {
    const Vexa_UIController* c = control.tryGet();
    return c ? c->getComponent<engine::UiRect>() : nullptr;
}

}  // namespace

const engine::BindableOperations<Vexa_MobileButtons> bindings{
    {"SetMobileController", &Vexa_MobileButtons::SetMobileController},
    {"SetQuality", &Vexa_MobileButtons::SetQuality},
    {"ChangeCamera", &Vexa_MobileButtons::ChangeCamera}};

void Vexa_MobileButtons::SetMobileController(int index) {
    // The check has to precede the cast: layOut's switch has no case for a value outside 0..3, so
    // the panel would keep its previous layout.
    if (index < 0 || index > 3) return;
    if (Vexa_Settings* settings = Vexa_Settings::Instance())
        settings->mobileController = static_cast<Scheme>(index);
}

void Vexa_MobileButtons::SetQuality(int index) {
    engine::QualitySettings::setLevel(index, true);
}

void Vexa_MobileButtons::ChangeCamera() {
    if (Vexa_Camera* camera = Vexa_SceneManager::Instance()->activePlayerCamera.tryGet())
        camera->ChangeCamera();
}

float Vexa_MobileButtons::GetInput(const engine::Ref<Vexa_UIController>& button) {
    const Vexa_UIController* control = button.tryGet();
    return control ? control->input : 0.0f;
}

void Vexa_MobileButtons::onStart() {
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    if (settings && settings->controllerType == Vexa_Settings::ControllerType::Mobile) {
        // Must come before applyCalibration, whose layOutMirrored places controls from this record
        // and would find it empty.
        rememberLayout();
        applyCalibration(SteeringCalibration::stored());
        calibrationChanges_ = SteeringCalibration::changed.subscribe(
            *this, [this](const SteeringCalibration& c) { applyCalibration(c); });
        return;
    }
    // Reached when there are no settings, too, not just with another controller type.
    hideAll();
    setEnabled(false);
}

void Vexa_MobileButtons::onDestroy() {
    // Every level load makes a panel; the event would otherwise keep one entry per load until
    // the settings next raise it.
    if (calibrationChanges_) SteeringCalibration::changed.unsubscribe(*calibrationChanges_);
}

void Vexa_MobileButtons::applyCalibration(const SteeringCalibration& newCalibration) {
    calibration = newCalibration;
    // Goes before the brake's position is read below, so that orgBrakeButtonPos holds the mirrored
    // place when the layout is mirrored. It also puts a brake moved by the tilt scheme back first;
    // otherwise the moved place would be stored as its home.
    layOutMirrored(calibration.mirrored);
    // The brake returns here after the tilt scheme moved it.
    const engine::Vector2 at = rectOf(*brakeButton).anchoredPosition;
    orgBrakeButtonPos = {at.x, at.y, 0};
    // Only the steering buttons get the scale, so the pedals keep their own ramp. A sensitivity of
    // 1.5 makes LEFT and RIGHT rise 1.5 times as fast and brings a 270 degree wheel lock down to
    // 180.
    for (const engine::Ref<Vexa_UIController>* button : {&leftButton, &rightButton}) {
        if (Vexa_UIController* b = button->tryGet()) b->riseScale = calibration.sensitivity;
    }
    if (Vexa_UISteeringWheelController* wheel = steeringWheel.tryGet())
        wheel->steeringWheelSensitivity = calibration.sensitivity;
}

void Vexa_MobileButtons::rememberLayout() {
    authored_.clear();
    for (engine::Transform* child : transform().children()) {
        engine::UiRect* rect = child->sceneObject().getComponent<engine::UiRect>();
        if (!rect) continue;
        authored_.push_back(
            {rect, rect->anchor, rect->pivot, rect->anchoredPosition, rect->size, rect->rotation});
    }
}

// Works from the authored places and not from where the rects are now, so repeated calls do not
// add up and passing false restores the original layout.
void Vexa_MobileButtons::layOutMirrored(bool mirrored) {
    const engine::UiRect* left = rectOf(leftButton);
    const engine::UiRect* right = rectOf(rightButton);
    const auto authoredPlace = [this](const engine::UiRect* rect) -> const Placement* {
        for (const Placement& p : authored_) {
            if (p.rect.tryGet() == rect) return &p;
        }
        return nullptr;
    };
    const Placement* leftPlace = authoredPlace(left);
    const Placement* rightPlace = authoredPlace(right);
    for (const Placement& p : authored_) {
        engine::UiRect* rect = p.rect.tryGet();
        if (!rect) continue;
        // A copy, so the flips below leave the record in authored_ as it was.
        Placement place = p;
        if (mirrored) {
            // LEFT stays left of RIGHT: the two buttons trade their mirrored places.
            if (rect == left && rightPlace) place = *rightPlace;
            if (rect == right && leftPlace) place = *leftPlace;
            // Flips about the vertical centre line. With both buttons anchored at x 0, LEFT at 100
            // and RIGHT at 300, LEFT takes 300 and ends at −300 from the right edge while RIGHT
            // ends at −100, so LEFT is still the left one.
            place.anchor.x = 1 - place.anchor.x;
            place.pivot.x = 1 - place.pivot.x;
            place.position.x = -place.position.x;
            place.rotation = -place.rotation;
        }
        rect->anchor = place.anchor;
        rect->pivot = place.pivot;
        rect->anchoredPosition = place.position;
        rect->size = place.size;
        rect->rotation = place.rotation;
    }
}

// Gas, gradual gas, brake, handbrake and gear are hidden only here; the scheme layouts never
// switch them.
void Vexa_MobileButtons::hideAll() {
    show(gasButton, false);
    show(gradualGasButton, false);
    show(leftButton, false);
    show(rightButton, false);
    show(brakeButton, false);
    show(steeringWheel, false);
    show(handbrakeButton, false);
    show(NOSButton, false);
    show(NOSButtonSteeringWheel, false);
    show(gearButton, false);
    show(joystick, false);
}

void Vexa_MobileButtons::onUpdate() {
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    if (!settings) return;  // Instance() has logged why
    // Layout goes first: it sets gyroInput, and a control it hides lets go before readControls
    // takes its value.
    layOut(*settings);
    readControls();
    writeToCar();
}

void Vexa_MobileButtons::layOut(const Vexa_Settings& settings) {
    // Evaluated every frame, so a scheme changed in the settings takes effect at the next update
    // without any notification.
    switch (settings.mobileController) {
        case Scheme::TouchScreen:
            layOutTouchScreen();
            break;
        case Scheme::Gyro:
            layOutGyro(settings);
            break;
        case Scheme::SteeringWheel:
            layOutSteeringWheel();
            break;
        case Scheme::Joystick:
            layOutJoystick();
            break;
    }
}

void Vexa_MobileButtons::layOutTouchScreen() {
    // No control owns the tilt value, so hiding controls cannot clear it; without this line the
    // last tilt would go on steering after a change of scheme.
    gyroInput = 0;
    show(steeringWheel, false);
    show(NOSButton, canUseNos);
    show(joystick, false);
    // The tilt scheme hides LEFT, so its reappearing marks the frame in which the brake has to go
    // home.
    if (show(leftButton, true)) restoreBrakeButton();
    show(rightButton, true);
}

// The brake is placed anew every frame, so after a calibration change has sent it home the next
// update moves it to LEFT's current place again.
void Vexa_MobileButtons::layOutGyro(const Vexa_Settings& settings) {
    gyroInput =
        calibration.tiltDeflection(engine::Input::acceleration().x, settings.gyroSensitivity);
    show(steeringWheel, false);
    show(NOSButton, canUseNos);
    show(joystick, false);
    show(leftButton, false);
    show(rightButton, false);
    // The brake takes the freed place of the left button.
    rectOf(*brakeButton).setScreenPosition(rectOf(*leftButton).screenPosition());
}

void Vexa_MobileButtons::layOutSteeringWheel() {
    gyroInput = 0;
    if (show(steeringWheel, true)) restoreBrakeButton();
    show(NOSButton, false);
    show(NOSButtonSteeringWheel, canUseNos);
    show(joystick, false);
    show(leftButton, false);
    show(rightButton, false);
}

void Vexa_MobileButtons::layOutJoystick() {
    gyroInput = 0;
    show(steeringWheel, false);
    show(NOSButton, canUseNos);
    if (show(joystick, true)) restoreBrakeButton();
    show(leftButton, false);
    show(rightButton, false);
}

void Vexa_MobileButtons::restoreBrakeButton() {
    rectOf(*brakeButton).anchoredPosition = {orgBrakeButtonPos.x, orgBrakeButtonPos.y};
}

void Vexa_MobileButtons::readControls() {
    // No clamp: both gas controls held give 2.
    gasInput = GetInput(gasButton) + GetInput(gradualGasButton);
    brakeInput = GetInput(brakeButton);
    leftInput = GetInput(leftButton);
    rightInput = GetInput(rightButton);
    handbrakeInput = GetInput(handbrakeButton);
    // The sum has to pass 0.4 before boost begins: 0.3 gives 0.75, raised to 1, while 0.6 gives
    // 1.5 and a full press 2.5.
    NOSInput = engine::math::clamp((GetInput(NOSButton) + GetInput(NOSButtonSteeringWheel)) * 2.5f,
                                   1.0f, 2.5f);
    // An absent wheel or stick leaves its field untouched.
    if (const Vexa_UISteeringWheelController* wheel = steeringWheel.tryGet())
        steeringWheelInput = wheel->input;
    if (const Vexa_UIJoystick* stick = joystick.tryGet()) joystickInput = stick->inputHorizontal();
}

// Right counts as positive: RIGHT at 1 with LEFT at 0.25 passes 0.75 to the button shaping, and
// both fully held cancel out to 0.
void Vexa_MobileButtons::writeToCar() {
    Vexa_CarControllerV3* car = Vexa_SceneManager::Instance()->activePlayerVehicle.tryGet();
    if (!car) return;
    // Copied before the control check, so the boost button follows the car even while the panel
    // may not drive it.
    canUseNos = car->useNOS;
    // Returns without writing zeros, so the panel leaves the inputs of an externally controlled
    // car alone.
    if (!car->canControl || car->externalController) return;
    car->gasInput = gasInput;
    car->brakeInput = brakeInput;
    // Every steering source adds up; the hidden ones read 0, which shapes to 0.
    car->steerInput = calibration.buttons(rightInput - leftInput) +
                      calibration.wheel(steeringWheelInput) + calibration.analogue(gyroInput) +
                      calibration.analogue(joystickInput);
    car->handbrakeInput = handbrakeInput;
    car->boostInput = NOSInput;
}

}  // namespace game
