#include "game/vehicle/controls/Vexa_UIController.h"

#include "engine/core/Bindings.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

const engine::BindableOperations<Vexa_UIController> bindings{
    {"OnPress", &Vexa_UIController::OnPress}};

void Vexa_UIController::onPointerDown(const engine::PointerEvent& /*event*/) {
    pressing = true;
}

void Vexa_UIController::onPointerUp(const engine::PointerEvent& /*event*/) {
    pressing = false;
}

void Vexa_UIController::onCreate() {
    if (!button) button = getComponent<engine::Button>();
    if (!slider) slider = getComponent<engine::Slider>();
    if (engine::Button* b = button.tryGet()) {
        b->takesSlides = true;
        // A press that slid onto the button, or off it onto another pedal, arrives through the
        // button: the pointer's down and up go to the pedal it first went down on.
        const engine::Ref<Vexa_UIController> self(this);
        b->onHeldChanged.addCall([self](bool held) {
            if (self) self->OnPress(held);
        });
    }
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
        input += pressing ? dt * settings->UIButtonSensitivity * riseScale
                          : -dt * settings->UIButtonGravity;
    }
    input = engine::math::clamp01(input);
}

void Vexa_UIController::onDisable() {
    pressing = false;
    input = 0;
}

}  // namespace game
