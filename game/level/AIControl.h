#pragma once
// Hands the level's first waypoint to the chosen car's waypoint follower when it starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class AIControl : public engine::Behaviour {
public:
    static engine::Ref<AIControl> manage;  // the running level's, set at creation

    engine::Ref<engine::SceneObject> firstAINode;
    engine::Ref<engine::SceneObject> startPoint;  // read by the followers' lap bookkeeping

    void onCreate() override;
    // The chosen car is the car chooser's, its stored index wrapped into the car list as the
    // chooser wraps it (the car it activated).
    void onStart() override;
};

}  // namespace game
