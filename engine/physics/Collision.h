#pragma once
// What a contact start reports, and what a ray or line cast hits.
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider towards this one
    float separation = 0;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    SceneObject* sceneObject = nullptr;  // the other collider's object
    RigidBody* rigidBody = nullptr;      // the other body, if any
    // m/s: the other's point velocity minus this one's at the first contact point, both taken
    // at the start of the step that found the contact (before the solver stopped them).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // the touching points of the pair
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // m from the ray's origin
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    SceneObject* sceneObject() const;
};

}  // namespace engine
