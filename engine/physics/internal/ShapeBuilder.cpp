/*
 * Turns a collider's settings and its object's scale into a Bullet collision shape, or into a
 * volume. buildShape picks the builder by the collider's concrete type and leaves the result in
 * the collider's internal state, together with the scale it was built for, so that attaching can
 * reuse it while nothing changed. Boxes, spheres and capsules take the absolute scale, while
 * meshes take the signed one. A mesh shape reads its triangles from arrays in that same state, so
 * the arrays have to outlive it. shapeVolume makes its own choice by type and needs no built
 * shape.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/PoseMath.h"

namespace engine::physics_internal {
namespace {

constexpr float smallestExtent = 1e-4f;  // m: keeps degenerate sizes a valid shape
constexpr float defaultMargin = 0.04f;   // m: Bullet's convex margin

float largest(float a, float b) {
    return std::max(a, b);
}

std::unique_ptr<btCollisionShape> buildBox(const BoxCollider& box, Vector3 scale) {
    const Vector3 size = Vector3::scale(box.size(), scale);
    // Bullet takes half extents. A side of 0 becomes 0.0001 m instead of a flat, invalid box.
    const btVector3 half(std::max(size.x * 0.5f, smallestExtent),
                         std::max(size.y * 0.5f, smallestExtent),
                         std::max(size.z * 0.5f, smallestExtent));
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin lives inside the box: a thin box needs a thinner margin to keep its size.
    shape->setMargin(std::min(defaultMargin, std::min({half.x(), half.y(), half.z()}) * 0.5f));
    return shape;
}

std::unique_ptr<btCollisionShape> buildCapsule(const CapsuleCollider& capsule, Vector3 scale) {
    // An out-of-range direction falls to the nearest axis, so 5 counts as 2 (Z).
    const int axis = std::clamp(capsule.direction(), 0, 2);
    // The radius follows the larger scale across the axis, the height the scale along it. With
    // direction 1, scale (2, 3, 1), radius 0.5 and height 2, the radius becomes 1 and the height
    // 6.
    const float radialScale = axis == 0   ? largest(scale.y, scale.z)
                              : axis == 1 ? largest(scale.x, scale.z)
                                          : largest(scale.x, scale.y);
    const float radius = std::max(capsule.radius() * radialScale, smallestExtent);
    const float height = capsule.height() * scale[axis];
    // The collider's height includes both caps, but Bullet wants just the part between them:
    // height 6 with radius 1 leaves 4. A capsule shorter than its two caps becomes a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

// The mesh keeps the sign of its scale, so a mirrored mesh stays where it is drawn.
std::unique_ptr<btCollisionShape> buildMesh(const MeshCollider& mesh, Vector3 signedScale,
                                            Collider::Internal& storage) {
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    const std::string who = "MeshCollider on " + mesh.sceneObject().name();
    if (vertices.empty() || indices.size() < 3) {
        Log::warning(who + " has no triangles; it collides with nothing");
        return nullptr;
    }
    if (indices.size() % 3 != 0) {
        Log::error(who + ": " + std::to_string(indices.size()) +
                   " indices is not a whole number of triangles");
        return nullptr;
    }
    // Bullet reads the vertices through raw pointers without a range check, so one bad index
    // rejects the whole mesh here.
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::error(who + ": index " + std::to_string(i) + " is past the " +
                       std::to_string(vertices.size()) + " vertices");
            return nullptr;
        }
    }
    // Bullet keeps pointers to these arrays instead of copying them. They must not be resized
    // while a shape uses them.
    storage.meshVertices.clear();
    storage.meshVertices.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        const Vector3 s = Vector3::scale(v, signedScale);
        storage.meshVertices.insert(storage.meshVertices.end(), {s.x, s.y, s.z});
    }
    storage.meshIndices.assign(indices.begin(), indices.end());
    // The strides are in bytes: three ints per triangle and three btScalars per vertex, matching
    // the tightly packed arrays above.
    storage.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(storage.meshIndices.size() / 3), storage.meshIndices.data(),
        3 * static_cast<int>(sizeof(int)), static_cast<int>(vertices.size()),
        storage.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    // The shape points to the mesh interface without owning it, which is why the interface is kept
    // in storage.
    return std::make_unique<btBvhTriangleMeshShape>(storage.meshInterface.get(), true);
}

}  // namespace

void buildShape(const Collider& collider, Vector3 lossyScale, Collider::Internal& internal) {
    const Vector3 scale = absolute(lossyScale);
    // The old shape goes before the mesh interface it may point to. The collider must be detached
    // by now, or Bullet would be left with a dangling shape pointer.
    internal.shape.reset();
    internal.meshInterface.reset();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        internal.shape = buildBox(*box, scale);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives
        // 1.5.
        const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        internal.shape = std::make_unique<btSphereShape>(std::max(radius, smallestExtent));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        internal.shape = buildCapsule(*capsule, scale);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        internal.shape = buildMesh(*mesh, lossyScale, internal);
    }
    // Contact handling finds the collider again through this pointer.
    if (internal.shape) internal.shape->setUserPointer(const_cast<Collider*>(&collider));
    // Recorded even when no shape came out, so a broken mesh is not rebuilt and logged again until
    // it changes or is rescaled. The sign is kept because mirroring alters a mesh.
    internal.shapeScale = lossyScale;
    internal.shapeStale = false;
}

float shapeVolume(const Collider& collider, Vector3 lossyScale) {
    const Vector3 scale = absolute(lossyScale);
    constexpr float pi = std::numbers::pi_v<float>;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vector3 size = Vector3::scale(box->size(), scale);
        return size.x * size.y * size.z;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float r = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        return 4.0f / 3.0f * pi * r * r * r;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float r = capsule->radius() * std::max({scale.x, scale.y, scale.z});
        const float h = capsule->height() * scale[std::clamp(capsule->direction(), 0, 2)];
        // The two caps make one full sphere and the rest is a cylinder. At scale 1, radius 0.5 and
        // height 2 give about 0.524 + 0.785 = 1.309.
        return 4.0f / 3.0f * pi * r * r * r + pi * r * r * std::max(h - 2.0f * r, 0.0f);
    }
    return 0.0f;
}

}  // namespace engine::physics_internal
