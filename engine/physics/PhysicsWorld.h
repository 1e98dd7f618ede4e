#pragma once
// The rigid-body world of a runtime, as a runtime service. Each physics step it
//   1. pushes transforms that game code moved to their bodies (teleports),
//   2. runs the pre-step hooks (the wheel colliders of each car),
//   3. steps the world once by the fixed step,
//   4. writes body poses back to their transforms,
//   5. reports new trigger entries and contact starts, in a stable order.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Vector3.h"

namespace engine {

class PhysicsWorld : public RuntimeService {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    // The world of the current runtime, made on first use.
    static PhysicsWorld& current();

    Vector3 gravity() const;
    void setGravity(Vector3 g);

    // Work that must run each step before the world advances, in the order added. A hook
    // whose owner is gone is dropped.
    using Hook = std::function<void(float fixedStep)>;
    std::uint64_t addPreStepHook(const Object& owner, Hook hook);
    void removePreStepHook(std::uint64_t id);

    void physicsStep(double fixedStep) override;

    struct Internal;  // the Bullet side, private to engine/physics
    Internal& internal() { return *internal_; }

private:
    std::unique_ptr<Internal> internal_;
};

}  // namespace engine
