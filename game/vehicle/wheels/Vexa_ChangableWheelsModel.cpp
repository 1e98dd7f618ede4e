// The wheel design's template: a tyre and a rim built from the design's values. The wheel
// spins about its own x axis, so every circle lies in the y–z plane. The rim's face sits towards
// −x, the outside of a left-side wheel; right-side wheels get a mirrored instance.
//
// Triangles wind as the skid marks' do: the cross product of the first two edges points along
// the face's normal.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"

namespace game {

namespace {

using engine::Vector3;
using Design = Vexa_ChangableWheels::WheelDesign;
using RimStyle = Vexa_ChangableWheels::RimStyle;

constexpr int tyreSegments = 32;  // around the wheel
constexpr int rimSegments = 24;

// Shares of the design's sizes that shape the rim.
constexpr float lipShare = 0.88f;         // inner edge of the rim's lip, of the rim radius
constexpr float hubShare = 0.22f;         // hub radius, of the rim radius
constexpr float faceOffset = 0.3f;        // rim face out from the centre, of the width
constexpr float barrelShare = 0.4f;       // barrel's reach to the inside, of the width
constexpr float spokeWidthShare = 0.14f;  // spoke width, of the rim radius
constexpr float spokeDepthShare = 0.12f;  // spoke depth along the axle, of the width
constexpr float splitAngleShare = 0.16f;  // half the gap of a split pair, of the spoke pitch
constexpr float hubProtrusion = 0.05f;    // hub cap out from the face, of the width

Vector3 radial(float angle) {
    return {0, std::cos(angle), std::sin(angle)};
}

float segmentAngle(int i, int segments) {
    return 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
}

class MeshBuilder {
public:
    // A quad given in order around its edge; wound so that it faces along `normal`.
    void quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        quad(a, b, c, d, normal, normal, normal, normal);
    }
    void quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb, Vector3 nc,
              Vector3 nd) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), {a, b, c, d});
        normals_.insert(normals_.end(), {na, nb, nc, nd});
        const Vector3 facing = na + nb + nc + nd;
        const bool along = Vector3::dot(Vector3::cross(b - a, c - a), facing) >= 0;
        static constexpr std::array<int, 6> forwards{0, 1, 2, 0, 2, 3};
        static constexpr std::array<int, 6> backwards{0, 2, 1, 0, 3, 2};
        for (int corner : along ? forwards : backwards) triangles_.push_back(base + corner);
    }

    void triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), {a, b, c});
        normals_.insert(normals_.end(), {normal, normal, normal});
        const bool along = Vector3::dot(Vector3::cross(b - a, c - a), normal) >= 0;
        triangles_.insert(triangles_.end(),
                          {base, along ? base + 1 : base + 2, along ? base + 2 : base + 1});
    }

    // A band of a cylinder about x from x0 to x1; its normals point away from the axle, or
    // towards it when `inward`.
    void cylinder(float x0, float x1, float radius, int segments, bool inward) {
        const float sign = inward ? -1.0f : 1.0f;
        for (int i = 0; i < segments; ++i) {
            const Vector3 r0 = radial(segmentAngle(i, segments));
            const Vector3 r1 = radial(segmentAngle(i + 1, segments));
            quad(Vector3{x0, 0, 0} + r0 * radius, Vector3{x1, 0, 0} + r0 * radius,
                 Vector3{x1, 0, 0} + r1 * radius, Vector3{x0, 0, 0} + r1 * radius, r0 * sign,
                 r0 * sign, r1 * sign, r1 * sign);
        }
    }

    // A flat ring at x between two radii (a disc when `inner` is 0), facing along ±x.
    void annulus(float x, float inner, float outer, int segments, float facingX) {
        const Vector3 normal{facingX, 0, 0};
        for (int i = 0; i < segments; ++i) {
            const Vector3 r0 = radial(segmentAngle(i, segments));
            const Vector3 r1 = radial(segmentAngle(i + 1, segments));
            const Vector3 centre{x, 0, 0};
            if (inner <= 0) {
                triangle(centre, centre + r0 * outer, centre + r1 * outer, normal);
                continue;
            }
            quad(centre + r0 * inner, centre + r0 * outer, centre + r1 * outer, centre + r1 * inner,
                 normal);
        }
    }

    // A box from `centre` along three unit axes with half sizes `half`.
    void box(Vector3 centre, Vector3 ax, Vector3 ay, Vector3 az, Vector3 half) {
        const Vector3 axes[3] = {ax * half.x, ay * half.y, az * half.z};
        for (int axis = 0; axis < 3; ++axis) {
            const Vector3 n = axes[axis];
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            for (float side : {1.0f, -1.0f}) {
                const Vector3 c = centre + n * side;
                quad(c - u - v, c + u - v, c + u + v, c - u + v, n.normalized() * side);
            }
        }
    }

    std::shared_ptr<engine::Mesh> finish(std::string name) {
        auto mesh = std::make_shared<engine::Mesh>(std::move(name));
        mesh->setVertices(vertices_);
        mesh->setNormals(normals_);
        mesh->setTriangles(triangles_);
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<int> triangles_;
};

// One spoke from the hub to the lip at `angle`, on the rim's face.
void spoke(MeshBuilder& mesh, const Design& d, float angle, float widthShare) {
    const float hub = d.rimRadius * hubShare;
    const float lip = d.rimRadius * lipShare;
    const float faceX = -d.width * faceOffset;
    const float depth = d.width * spokeDepthShare;
    const Vector3 out = radial(angle);
    const Vector3 across = Vector3::cross(Vector3::right(), out);
    const Vector3 centre = Vector3{faceX + depth * 0.5f, 0, 0} + out * ((hub + lip) * 0.5f);
    mesh.box(centre, Vector3::right(), out, across,
             {depth * 0.5f, (lip - hub) * 0.5f, d.rimRadius * widthShare * 0.5f});
}

void addPart(engine::SceneObject& root, const char* name, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    engine::SceneObject& part = engine::SceneObject::create(name);
    part.transform().setParent(&root.transform(), false);
    part.addComponent<engine::MeshFilter>().setMesh(std::move(mesh));
    part.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
}

}  // namespace

std::shared_ptr<engine::Mesh> Vexa_ChangableWheels::tyreMesh(const WheelDesign& d) {
    MeshBuilder mesh;
    const float half = d.width * 0.5f;
    mesh.cylinder(-half, half, d.radius, tyreSegments, false);
    mesh.cylinder(-half, half, d.rimRadius, tyreSegments, true);
    mesh.annulus(-half, d.rimRadius, d.radius, tyreSegments, -1);
    mesh.annulus(half, d.rimRadius, d.radius, tyreSegments, 1);
    return mesh.finish(d.name + " Tyre");
}

std::shared_ptr<engine::Mesh> Vexa_ChangableWheels::rimMesh(const WheelDesign& d) {
    MeshBuilder mesh;
    const float lip = d.rimRadius * lipShare;
    const float hub = d.rimRadius * hubShare;
    const float faceX = -d.width * faceOffset;
    mesh.annulus(faceX, lip, d.rimRadius, rimSegments, -1);
    mesh.cylinder(faceX, d.width * barrelShare, lip, rimSegments, true);
    const float capX = faceX - d.width * hubProtrusion;
    mesh.cylinder(capX, faceX, hub, rimSegments, false);
    mesh.annulus(capX, 0, hub, rimSegments, -1);

    const float pitch = segmentAngle(1, std::max(d.spokeCount, 1));
    switch (d.rimStyle) {
        case RimStyle::Spoked:
            for (int i = 0; i < d.spokeCount; ++i) spoke(mesh, d, pitch * i, spokeWidthShare);
            break;
        case RimStyle::Split:
            for (int i = 0; i < d.spokeCount; ++i) {
                const float gap = pitch * splitAngleShare;
                spoke(mesh, d, pitch * i - gap, spokeWidthShare * 0.5f);
                spoke(mesh, d, pitch * i + gap, spokeWidthShare * 0.5f);
            }
            break;
        case RimStyle::Dish:
            // A closed face, seen from both sides.
            mesh.annulus(faceX, hub, lip, rimSegments, -1);
            mesh.annulus(faceX, hub, lip, rimSegments, 1);
            break;
    }
    return mesh.finish(d.name + " Rim");
}

engine::Template Vexa_ChangableWheels::makeTemplate(const WheelDesign& design) {
    auto tyre = tyreMesh(design);
    auto rim = rimMesh(design);
    auto tyreMaterial = std::make_shared<engine::Material>(design.name + " Tyre", design.tyreColor);
    auto rimMaterial = std::make_shared<engine::Material>(design.name + " Rim", design.rimColor);
    // Metal rims flash in the sun against the matt rubber around them.
    rimMaterial->specular = 0.9f;
    rimMaterial->shininess = 60;
    return {design.name,
            [name = design.name, tyre, rim, tyreMaterial, rimMaterial]() -> engine::SceneObject& {
                engine::SceneObject& root = engine::SceneObject::create(name);
                addPart(root, "Tyre", tyre, tyreMaterial);
                addPart(root, "Rim", rim, rimMaterial);
                return root;
            }};
}

}  // namespace game
