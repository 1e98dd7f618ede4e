#pragma once
// Colliders: box, sphere, capsule and static triangle mesh. A collider on an object with a
// rigid body, or below one, is part of that body's compound shape; one without is static.
// A trigger collider reports entries and never pushes; a trigger below a body is carried
// along with it rather than joining the compound. Shapes take the object's lossy scale.
//
// Reports: a collider entering a trigger gives one entry per collider, so a car entering with
// two colliders gives two; two triggers never report each other. Contact starts come once per
// pair of bodies (or static colliders). Both are delivered to the collider's object and to
// its body's object when that is another one; see the physics world for the order.
//
// Filtering: a pair collides when the layer table lets the two objects' layers collide (a
// body by its own object's layer), read when the pair is first found. Friction and
// bounciness of a contact are the averages of the two colliders' materials.
//
// A triangle mesh below a rigid body collides with nothing (logged): meshes are static only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class RigidBody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    const PhysicsMaterialRef& material() const { return material_; }
    void setMaterial(PhysicsMaterialRef material);
    // Local offset of the shape's centre in the object's axes.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    // The body this collider moves with, or nullptr for a static collider.
    RigidBody* attachedRigidBody() const;
    // World-space bounds of the shape.
    void bounds(Vector3& min, Vector3& max) const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Internal;  // engine/physics private state
    Internal& internal() const { return *internal_; }

protected:
    Collider();
    void shapeChanged();

private:
    bool trigger_ = false;
    Vector3 center_;
    PhysicsMaterialRef material_;
    std::unique_ptr<Internal> internal_;
};

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }  // m, full extents
    void setSize(Vector3 s);

private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }  // m
    void setRadius(float r);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }      // m
    float height() const { return height_; }      // m, end to end
    int direction() const { return direction_; }  // 0 x, 1 y, 2 z
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Static triangle mesh in the object's local space (tracks, barriers).
class MeshCollider : public Collider {
public:
    void setMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> triangleIndices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
