#pragma once
// A body that glides along +z without gravity through a zone at the origin (a 4 × 4 × 1 m box,
// trigger or solid), for the components that react to what enters or touches them.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace level_test {

struct Glider {
    static constexpr float startZ = -3.0f;  // m
    static constexpr float endZ = 3.0f;     // m

    engine::SceneObject* root = nullptr;
    engine::RigidBody* body = nullptr;

    // Puts the glider back at its start and runs frames until it is through the zone, or for
    // two seconds when something stops it.
    void pass(engine::Runtime& rt, float speed = 10, double frameSeconds = 1.0 / 60.0) const {
        root->transform().setPosition({0, 0, startZ});
        body->setVelocity({0, 0, speed});
        for (double t = 0; t < 2.0 && root->transform().position().z < endZ; t += frameSeconds)
            rt.frame(frameSeconds);
    }
};

// A 1 m box body tagged `tag` with its collider on its root; with `childTag` a second box on a
// child object with that tag, as a car with a separate shape carries it.
inline Glider glider(const std::string& tag, const std::string& childTag = {}) {
    Glider g;
    g.root = &physics_test::object("Glider", {0, 0, Glider::startZ});
    g.root->setTag(tag);
    g.body = &physics_test::body(*g.root, 1000, false);
    physics_test::box(*g.root, {1, 1, 1});
    if (!childTag.empty()) {
        engine::SceneObject& part = physics_test::object("Bumper", {0, 0, 1}, &g.root->transform());
        part.setTag(childTag);
        physics_test::box(part, {1, 0.5f, 0.5f});
    }
    return g;
}

inline engine::SceneObject& zone(bool trigger = true) {
    return physics_test::staticBox("Zone", {0, 0, 0}, {4, 4, 1}, trigger);
}

}  // namespace level_test
