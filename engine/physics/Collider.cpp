/*
 * Holds collider settings and tells the physics world when they change. A setter checks the value,
 * stores it and calls shapeChanged, which marks the built shape stale and notifies the world if
 * the collider is registered. Enabling registers the collider and disabling removes it; the world
 * pointer in the internal state tells which of the two holds. Settings may therefore change at any
 * time, registered or not.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ColliderInternal.h"
#include "engine/physics/internal/PoseMath.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/WorldInternal.h"

namespace engine {

using namespace physics_internal;

namespace {

bool finiteNonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

void refuse(const Collider& c, const std::string& what, const char* expected) {
    Log::error(c.sceneObject().name() + ": collider " + what + " refused, expected " + expected);
}

// Takes a new length for a shape, refusing one that is negative or not finite; true when it
// changed.
bool changeLength(const Collider& c, float& field, float value, const char* what) {
    // NaN and infinity fail this test as well as negative lengths, and the old length stays.
    if (!finiteNonNegative(value)) {
        refuse(c, std::string(what) + " " + std::to_string(value), "0 m or more");
        return false;
    }
    // False here keeps the caller from marking the shape stale for nothing.
    if (value == field) return false;
    field = value;
    return true;
}

}  // namespace

Collider::Collider() : internal_(std::make_unique<Internal>()) {}

Collider::~Collider() {
    // Leaves the world while this object still exists, so the world keeps no pointer to a dead
    // collider.
    if (internal_->world) internal_->world->internal().unregisterCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setMaterial(PhysicsMaterialRef material) {
    material_ = std::move(material);
    if (internal_->world) internal_->world->internal().materialChanged(*this);
}

void Collider::setCenter(Vector3 c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
    // Once registered, the answer is the body recorded at that time; before that, the parents are
    // searched afresh on each call.
    if (internal_->world) return internal_->body;
    return sceneObject().getComponentInParent<RigidBody>();
}

void Collider::bounds(Vector3& min, Vector3& max) const {
    const Vector3 scale = transform().lossyScale();
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    // The built shape serves only if it has the current scale and no setting has changed since.
    if (internal_->shape && internal_->shapeScale == scale && !internal_->shapeStale) {
        internal_->shape->getAabb(colliderPose(*this), lo, hi);
    } else {
        // Otherwise a temporary shape is built and the stored one left alone, so asking for bounds
        // changes no state. If no shape results, both corners are the world origin.
        Internal scratch;
        buildShape(*this, scale, scratch);
        if (scratch.shape) scratch.shape->getAabb(colliderPose(*this), lo, hi);
    }
    min = fromBt(lo);
    max = fromBt(hi);
}

void Collider::onCreate() {}

void Collider::onEnable() {
    sceneObject().runtime().service<PhysicsWorld>().internal().registerCollider(*this);
}

void Collider::onDisable() {
    if (internal_->world) internal_->world->internal().unregisterCollider(*this);
}

void Collider::onDestroy() {
    onDisable();
}

void Collider::shapeChanged() {
    // Marked before the world is told, so that the world already finds the shape stale.
    internal_->shapeStale = true;
    if (internal_->world) internal_->world->internal().colliderChanged(*this);
}

void BoxCollider::setSize(Vector3 s) {
    // One bad component refuses the whole size: (1, -2, 1) leaves all three as they were.
    if (!finiteNonNegative(s.x) || !finiteNonNegative(s.y) || !finiteNonNegative(s.z)) {
        refuse(*this, "size", "three sizes of 0 m or more");
        return;
    }
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    if (changeLength(*this, radius_, r, "radius")) shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    if (changeLength(*this, radius_, r, "radius")) shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (changeLength(*this, height_, h, "height")) shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        refuse(*this, "direction " + std::to_string(axis), "0 (x), 1 (y) or 2 (z)");
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vector3> vertices,
                           std::vector<std::uint32_t> triangleIndices) {
    // The data is not compared with the old mesh, so each call counts as a change, even with equal
    // data.
    vertices_ = std::move(vertices);
    indices_ = std::move(triangleIndices);
    shapeChanged();
}

}  // namespace engine
