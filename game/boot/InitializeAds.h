#pragma once
// The start scene's boot script: when it starts it asks the ad controller to initialise both ad
// services (the controller does the same when it starts; the services ignore the second
// request), then, with the configuration's ShowDebugs set, writes
// "<color=green> Ads Initialized </color>".
#include "engine/core/Component.h"

namespace game {

class InitializeAds : public engine::Behaviour {
public:
    static constexpr int mainMenuSceneIndex = 1;

    void onStart() override;

private:
    // Loads build index 1. No code calls it; only a trigger that calls operations by name
    // could. With the menu in the start scene (index 0) it has no role.
    void LoadMainMenu();
};

}  // namespace game
