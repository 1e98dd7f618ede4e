#pragma once
// Per-car framing of the chase camera: copied into the camera when the car becomes its target.
#include "engine/core/Component.h"

namespace game {

class Vexa_CameraConfig : public engine::Component {
public:
    float distance = 6;  // m behind the car
    float height = 2;    // m above the car
};

}  // namespace game
