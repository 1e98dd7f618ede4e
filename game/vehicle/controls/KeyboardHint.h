#pragma once
// Shows a short hint of the driving keys while the car is driven from the keyboard (the
// vehicle settings' controller type Keyboard) and hides it otherwise, once, when it starts. It
// sits on an object that is active from the start, above the hint it shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class KeyboardHint : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> hint;

    void onStart() override;
};

}  // namespace game
