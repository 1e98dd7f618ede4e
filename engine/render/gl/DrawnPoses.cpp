/*
 * Works out where transforms appear in the current frame. Each query finds the moving body a
 * transform rides on, then carries the stepped pose over to the body's drawn pose; without such a
 * body the transform's own pose is returned. The bodies found are cached by address, so the cache
 * must be cleared before objects are destroyed or moved to other parents and then queried again.
 */
#include "engine/render/gl/DrawnPoses.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace engine {

const RigidBody* DrawnPoses::carrier(const Transform& t) {
    if (const auto found = carriers_.find(&t); found != carriers_.end()) return found->second;
    const RigidBody* body = t.sceneObject().getComponent<RigidBody>();
    // A kinematic body does not count as a carrier, but the search goes on through its parents. A
    // null result is cached too, so static objects climb the hierarchy once per clear.
    if (body && body->isKinematic()) body = nullptr;
    if (!body && t.parent()) body = carrier(*t.parent());
    carriers_.emplace(&t, body);
    return body;
}

DrawnPoses::Shift DrawnPoses::shiftOf(const RigidBody& body) const {
    // With the body stepped to x = 10 but drawn at 9.8 and no turn between, a wheel at 11 is drawn
    // at 9.8 + (11 − 10) = 10.8.
    const Transform& t = body.transform();
    return {t.position(), body.drawnPosition(), body.drawnRotation() * t.rotation().inverse()};
}

Matrix4 DrawnPoses::model(const Transform& t) {
    const Vector3 x = t.transformVector({1, 0, 0}), y = t.transformVector({0, 1, 0}),
                  z = t.transformVector({0, 0, 1});
    const RigidBody* body = carrier(t);
    if (!body) return Matrix4::fromAxes(x, y, z, t.position());
    const Shift shift = shiftOf(*body);
    return Matrix4::fromAxes(shift.turn * x, shift.turn * y, shift.turn * z, shift(t.position()));
}

Vector3 DrawnPoses::position(const Transform& t) {
    const RigidBody* body = carrier(t);
    return body ? shiftOf(*body)(t.position()) : t.position();
}

Quaternion DrawnPoses::rotation(const Transform& t) {
    const RigidBody* body = carrier(t);
    return body ? shiftOf(*body).turn * t.rotation() : t.rotation();
}

}  // namespace engine
