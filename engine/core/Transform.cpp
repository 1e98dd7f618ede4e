/*
 * Keeps each node's pose relative to its parent and derives the world pose by combining poses from
 * the root down. Local setters call touch() for a new version number, and worldPose() recomputes
 * when poseVersion() no longer matches its cache. World setters convert into the parent's space
 * and then use the local ones. Reparenting updates both ends of the link before telling the owning
 * object.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

Vector3 divide(Vector3 a, Vector3 b) {
    // An axis with zero scale gives 0 instead of infinity or NaN, so a flattened axis loses its
    // coordinate.
    auto safe = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    touch();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    touch();
}

void Transform::touch() {
    // One counter serves all transforms, so no two changes get the same number, even on different
    // nodes.
    static std::uint64_t lastVersion = 0;
    version_ = ++lastVersion;
}

const Transform::WorldPose& Transform::worldPose() const {
    const std::uint64_t version = poseVersion();
    if (worldKnown_ && worldVersion_ == version) return world_;
    if (parent_) {
        const WorldPose& up = parent_->worldPose();
        // With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        world_.position = up.position + up.rotation * Vector3::scale(up.scale, localPosition_);
        world_.rotation = up.rotation * localRotation_;
        // Scales multiply axis by axis, so the skew of a rotated child under an unevenly scaled
        // parent is not represented.
        world_.scale = Vector3::scale(up.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldVersion_ = version;
    worldKnown_ = true;
    return world_;
}

Vector3 Transform::position() const {
    return parent_ ? worldPose().position : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? worldPose().rotation : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? worldPose().scale : localScale_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::scale(lossyScale(), local);
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    // Undoes transformPoint() in reverse order: offset, rotation, then scale. For the same parent,
    // x = 16 gives (16 - 10) / 2 = 3.
    return divide(rotation().inverse() * (world - position()), lossyScale());
}

Vector3 Transform::transformVector(Vector3 local) const {
    return rotation() * Vector3::scale(lossyScale(), local);
}

Vector3 Transform::inverseTransformVector(Vector3 world) const {
    return divide(rotation().inverse() * world, lossyScale());
}

void Transform::translate(Vector3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion q = Quaternion::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left, for world axes.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    const Quaternion q = Quaternion::angleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::angleAxis(degrees, axis);
    // A half turn about the y axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) return;  // refusing a cycle keeps the tree a tree
    }
    // The world pose must be read before detaching, since without a parent these calls return the
    // local values.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    detachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // A world scale of 6 under a parent scale of 3 becomes a local 2. Writing the field
        // directly is enough because touch() follows.
        localScale_ = newParent ? divide(worldScale, newParent->lossyScale()) : worldScale;
    }
    // Needed even when the local values stay the same, because a new parent changes the world
    // pose.
    touch();
    owner_->parentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->sceneObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a failed branch moves on to the next: "A/B" is found under
        // a second A if the first has no B.
        if (Transform* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine
