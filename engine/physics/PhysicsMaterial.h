#pragma once
// A named surface asset: friction and bounce of a collider.
#include <memory>
#include <string>

namespace engine {

struct PhysicsMaterial {
    std::string name;
    float friction = 0.6f;    // Coulomb coefficient
    float bounciness = 0.0f;  // restitution 0..1
};

using PhysicsMaterialRef = std::shared_ptr<const PhysicsMaterial>;

}  // namespace engine
