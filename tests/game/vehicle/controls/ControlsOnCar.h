#pragma once
// A car on flat ground with the registry and the shipped controls canvas, run until the car
// has announced itself and the panel has laid out its first frame, and the fingers and tilt
// that steer it to the right in each control scheme.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/controls/Vexa_MobileButtons.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/MobileControls.h"
#include "tests/game/vehicle/CarFixture.h"

namespace controls_test {

using Scheme = game::Vexa_Settings::MobileController;

struct ControlsOnCar {
    explicit ControlsOnCar(const std::function<void(game::Vexa_Settings&)>& configure = {},
                           const std::function<void(game::Vexa_CarControllerV3&)>& author = {})
        : world(configure) {
        world.rt.assemble([&] {
            registry = &engine::SceneObject::create("_VexaSceneManager")
                            .addComponent<game::Vexa_SceneManager>();
        });
        car = world.addCar(author).car;
        panel = scenes::assembleMobileControls().panel;
        ui.runFrames(3);
    }

    bool shown(const char* name) const {
        for (const auto& o : world.rt.objects()) {
            if (o->name() == name) return o->activeSelf();
        }
        ADD_FAILURE() << "no control named " << name;
        return false;
    }
    engine::UiRect& rect(const char* name) const {
        for (const auto& o : world.rt.objects()) {
            if (o->name() == name) return *o->getComponent<engine::UiRect>();
        }
        throw std::invalid_argument(std::string("no control named ") + name);
    }
    engine::Vector2 pivotOf(const char* name) const { return rect(name).screenPosition(); }
    engine::Vector2 rightEndOf(const char* name) const {
        return ui.centreOf(name) + engine::Vector2{rect(name).screenSize().x / 2, 0};
    }
    void scheme(Scheme s) {
        panel->SetMobileController(static_cast<int>(s));
        ui.runFrames(2);
    }
    void tilt(float sideways) {
        world.rt.service<engine::InputState>().setTilt({sideways, -0.9f, 0});
        ui.runFrames(2);
    }

    vehicle_test::CarWorld world;
    game::Vexa_SceneManager* registry = nullptr;
    game::Vexa_CarControllerV3* car = nullptr;
    game::Vexa_MobileButtons* panel = nullptr;
    engine::UiTestInput ui{world.rt};
};

// Steering to the right in each scheme; the finger stays down afterwards.
inline void holdRight(ControlsOnCar& s) {
    s.ui.press("RightButton");
    s.ui.runFrames(30);
}
inline void tiltRight(ControlsOnCar& s) {
    s.tilt(0.2f);
}
inline void turnWheelQuarter(ControlsOnCar& s) {
    // From just right of the top round to just below the right: 90 degrees clockwise.
    const engine::Vector2 centre = s.ui.centreOf("SteeringWheel");
    for (int degrees = 5; degrees <= 95; degrees += 10) {
        const float a = static_cast<float>(degrees) * engine::math::deg2Rad;
        const engine::Vector2 p = centre + engine::Vector2{std::sin(a), std::cos(a)} * 100;
        if (degrees == 5) {
            s.ui.pressAt(p);
        } else {
            s.ui.moveTo(p);
        }
    }
    s.ui.runFrames(1);
}
inline void pushStickHalfRight(ControlsOnCar& s) {
    const float rim = s.rect("Joystick").screenSize().x / 2;
    s.ui.drag("Joystick", {rim / 2, 0}, 10, 0, false);
    s.ui.runFrames(1);
}

}  // namespace controls_test
