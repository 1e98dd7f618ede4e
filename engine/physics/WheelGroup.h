#pragma once
// The wheel colliders of one rigid body, stepped together by one pre-step hook of its world.
//
// Per physics step of h: every wheel casts its ray; then, in each of two sub-steps of h/2,
// every wheel reads the same copy of the body's velocities and returns an impulse; the
// impulses are summed and the copy advances by them (and by gravity) before the next
// sub-step. The body gets the sum once, before the world steps. Advancing the copy wheel by
// wheel would let the first wheel steer the others: a straight launch would veer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class Runtime;
class WheelCollider;

class WheelGroup {
public:
    static constexpr int subSteps = 2;

    // The group of `body`, made (with its hook) when the body has none yet.
    static std::shared_ptr<WheelGroup> join(WheelCollider& wheel, RigidBody& body);
    void leave(WheelCollider& wheel);

    WheelGroup(RigidBody& body, Runtime& runtime);
    ~WheelGroup();
    WheelGroup(const WheelGroup&) = delete;
    WheelGroup& operator=(const WheelGroup&) = delete;

    RigidBody* body() const { return body_.tryGet(); }
    // In creation order.
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }

    void step(float h);

private:
    Ref<RigidBody> body_;
    Runtime* runtime_;
    std::uint64_t hookId_ = 0;
    std::vector<WheelCollider*> wheels_;
};

}  // namespace engine
