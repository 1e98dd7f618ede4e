#pragma once
// Shows the banner ad while its panel (the main menu's) is open and hides it when the panel
// closes, through the scene's ad facade. The banner only exists once the mediation service has
// initialised, shortly after launch, so a panel open before then shows it as soon as it
// exists. Sits on an object that stays active.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class MenuBanner : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> panel;

    void onUpdate() override;
    void onDisable() override;

private:
    void show(bool shown);
    bool shown_ = false;
};

}  // namespace game
