#pragma once
// The rear lamps of a car: the brake lamps glow red while the brake is applied (as the engine
// and wheels use it, so an automatic car reversing brakes with the gas), and the reversing
// lamps glow white while the car is in reverse. Each lamp kind is one material the car's lamp
// meshes share; off, a lamp shows its glass's dull colour.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
}

namespace game {

class Vexa_CarControllerV3;

class CarLamps : public engine::Behaviour {
public:
    engine::Ref<Vexa_CarControllerV3> car;  // found on the same object when not set
    std::shared_ptr<engine::Material> brakeLamps;
    std::shared_ptr<engine::Material> reverseLamps;
    engine::Color brakeOff{0.32f, 0.03f, 0.03f, 1};
    engine::Color brakeOn{1, 0.12f, 0.08f, 1};
    engine::Color reverseOff{0.55f, 0.55f, 0.55f, 1};
    engine::Color reverseOn{1, 1, 0.95f, 1};
    float brakeThreshold = 0.1f;  // brake input, 0..1, from which the brake lamps light

    void onCreate() override;
    // After the frame's inputs were read.
    void onLateUpdate() override;

    bool braking() const { return braking_; }
    bool reversing() const { return reversing_; }

private:
    bool braking_ = false, reversing_ = false;
};

}  // namespace game
