#pragma once
// A runtime with the simulated services installed from chosen settings, run at 60 frames per
// second, and a plain button on a game canvas to show what the ad overlay lets through.
#include <cmath>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"

namespace testing_support {

struct ServiceScene {
    static constexpr double fps = 60;

    explicit ServiceScene(const engine::ServiceSettings& settings = {})
        : services(engine::Services::install(rt, settings, 7, std::nullopt)) {}

    void runSeconds(double seconds) {
        rt.runFrames(static_cast<int>(std::lround(seconds * fps)), fps);
    }

    // A button in the middle of the screen that counts its clicks.
    void addGameButton() {
        engine::SceneObject& canvas = engine::SceneObject::create("GameCanvas");
        canvas.addComponent<engine::Canvas>();
        engine::SceneObject& button = engine::SceneObject::create("GameButton");
        button.transform().setParent(&canvas.transform(), false);
        button.addComponent<engine::UiRect>().size = {200, 100};
        button.addComponent<engine::Image>();
        button.addComponent<engine::Button>().onClick.addCall([this] { ++gameClicks; });
    }

    bool overlayShown() const { return rt.find("AdOverlay") != nullptr; }

    engine::Runtime rt;
    engine::Services& services;
    engine::UiTestInput ui{rt, fps};
    int gameClicks = 0;
};

}  // namespace testing_support
