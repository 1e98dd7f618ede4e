#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    // World scale as the product of the local scales (exact without skewing rotations).
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Points take position, rotation and scale; directions only rotation; vectors rotation and
    // scale.
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    Vector3 transformVector(Vector3 local) const;
    Vector3 inverseTransformVector(Vector3 world) const;

    void translate(Vector3 offset, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    // Reparents; with keepWorldPose the object stays where it is in the world, otherwise its
    // local pose is kept and it moves with the new parent.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a "/"-separated path of names, or nullptr.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;

    // Grows whenever this transform or one above it moves or is re-parented: physics compares
    // it with the value it wrote last to tell a teleport from its own write-back, and the world
    // pose is kept until it changes. Every change takes a value no transform has had before, so
    // the largest along the chain never comes back to an earlier one.
    std::uint64_t poseVersion() const {
        // Walked here, not recursed: physics asks it of every collider every step.
        std::uint64_t version = 0;
        for (const Transform* t = this; t; t = t->parent_) version = std::max(version, t->version_);
        return version;
    }

private:
    friend class SceneObject;
    friend class Runtime;
    void detachFromParent();
    void touch();
    // The world pose, worked out again only when the pose version moved on.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const WorldPose& worldPose() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    std::uint64_t version_ = 0;
    mutable WorldPose world_;
    mutable std::uint64_t worldVersion_ = 0;
    mutable bool worldKnown_ = false;
};

}  // namespace engine
