#pragma once
// A car's copy in the showroom. Cars get their visible wheels from the wheel catalogue, so
// when the copy is first brought to life (the garage shows it) it fits the design the cars
// come with. The player's wheel choice is only stored and takes effect in the level; the
// showroom copy keeps this one.
#include "engine/core/Component.h"

namespace game {

class ShowroomCar : public engine::Behaviour {
public:
    int wheelDesign = 0;  // catalogue index

    // Needs the car controller on the same object, created before this component.
    void onCreate() override;
};

}  // namespace game
