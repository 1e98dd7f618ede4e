#pragma once
// A place the player camera can look from besides its chase view: the hood and wheel views ride
// on the car, the fixed and cinematic views stand in the scene. The camera looks along the
// object's forward from a hood or wheel view, and at the car from a fixed or cinematic one.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class Vexa_CameraView : public engine::Component {
public:
    enum class Kind : std::int32_t { Hood = 0, Wheel = 1, Fixed = 2, Cinematic = 3 };

    Kind kind = Kind::Hood;
    float fieldOfView = 60;  // degrees, vertical
};

}  // namespace game
