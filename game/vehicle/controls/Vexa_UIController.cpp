#include "game/vehicle/controls/Vexa_UIController.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

void Vexa_UIController::onPointerDown(const engine::PointerEvent& /*event*/) {
    pressing = true;
}

void Vexa_UIController::onPointerUp(const engine::PointerEvent& /*event*/) {
    pressing = false;
}

void Vexa_UIController::onCreate() {
    if (!button) button = getComponent<engine::Button>();
    if (!slider) slider = getComponent<engine::Slider>();
}

void Vexa_UIController::onUpdate() {
    if (button && !button->interactable) {
        input = 0;
        pressing = false;
        return;
    }
    if (slider && !slider->interactable) {
        input = 0;
        pressing = false;
        slider->setValue(0);
        return;
    }
    if (slider) {
        if (pressing) {
            input = slider->value();
        } else {
            input = 0;
            slider->setValue(0);
        }
    } else {
        const Vexa_Settings* settings = Vexa_Settings::Instance();
        if (!settings) return;  // Instance() has logged why
        const float dt = engine::Time::deltaTime();
        input += pressing ? dt * settings->UIButtonSensitivity : -dt * settings->UIButtonGravity;
    }
    input = engine::math::clamp01(input);
}

void Vexa_UIController::onDisable() {
    pressing = false;
    input = 0;
}

}  // namespace game
