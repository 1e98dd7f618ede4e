/*
 * Builds the garage's showroom: a twelve-sided room with a turntable, one parked car per garage
 * entry, a paint booth and an orbiting camera. assembleShowroom does all of it inside a single
 * assemble call and returns handles to the cars, the booth and the orbit. The cars all stand on
 * the same spot and start inactive, as does the booth, so the caller picks what is seen and should
 * show one car at a time. Meshes are generated from the constants below, which share one origin:
 * the floor under the turntable's centre.
 */
#include "scenes/Showroom.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/frontend/ShowroomCar.h"
#include "game/frontend/Vexa_CameraOrbit.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/CarAssembler.h"
#include "scenes/ProceduralMeshes.h"

namespace scenes {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

constexpr float turntableRadius = 3.2f;   // m
constexpr float turntableHeight = 0.14f;  // m, its top is where the wheels stand
constexpr float roomRadius = 15;          // m
constexpr float roomHeight = 7;           // m
constexpr int roomWalls = 12;
constexpr float boothHalfWidth = 3.0f;  // m, from the turntable's centre to a booth post
constexpr float boothHeight = 3.4f;     // m
constexpr float focusHeight = 0.7f;     // m, the point the camera circles

// A flat-topped disc (a cylinder of `segments` sides) standing on y = 0.
std::shared_ptr<engine::Mesh> disc(float radius, float height, int segments,
                                   const std::string& name) {
    // Each flat face gets its own vertices, because the top and the sides need different normals
    // at the same points. That makes 1 + 6 * segments vertices and 3 * segments triangles: 289 and
    // 144 for 48 segments. There is no underside, so the disc must stand on something.
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    // Angle 0 points along +z and grows towards +x. The last segment asks for i = segments, a full
    // turn, which meets the first point again without an index wrap.
    const auto at = [&](int i, float y) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3{radius * std::sin(a), y, radius * std::cos(a)};
    };
    // Appends to both lists together, keeping one normal per vertex, and returns the new vertex's
    // index.
    const auto add = [&](Vector3 p, Vector3 n) {
        vertices.push_back(p);
        normals.push_back(n);
        return static_cast<int>(vertices.size()) - 1;
    };
    const int centre = add({0, height, 0}, Vector3::up());
    for (int i = 0; i < segments; ++i) {
        // Anticlockwise seen from above: the top faces up.
        const int a = add(at(i, height), Vector3::up());
        const int b = add(at(i + 1, height), Vector3::up());
        triangles.insert(triangles.end(), {centre, b, a});
        // The middle of the bottom edge lies straight out from the axis at y = 0, so normalising
        // it gives one horizontal normal for the whole side face.
        const Vector3 out = ((at(i, 0) + at(i + 1, 0)) * 0.5f).normalized();
        const int lo0 = add(at(i, 0), out), lo1 = add(at(i + 1, 0), out);
        const int hi0 = add(at(i, height), out), hi1 = add(at(i + 1, height), out);
        // Two triangles sharing the diagonal from lo0 to hi1. Seen from outside, point i + 1 lies
        // to the left of point i, which makes this order anticlockwise.
        triangles.insert(triangles.end(), {lo0, hi1, lo1, lo0, hi0, hi1});
    }
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->setVertices(vertices);
    mesh->setNormals(normals);
    mesh->setTriangles(triangles);
    return mesh;
}

std::shared_ptr<engine::Material> material(const char* name, Color color) {
    return std::make_shared<engine::Material>(name, color);
}

// The position is set after parenting, so it is read in the parent's axes.
SceneObject& part(const std::string& name, SceneObject& parent, Vector3 position) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition(position);
    return o;
}

void buildRoom(SceneObject& showroom) {
    const auto floor = material("Showroom Floor", {0.16f, 0.17f, 0.19f});
    const auto wall = material("Showroom Wall", {0.30f, 0.32f, 0.36f});
    const auto stripe = material("Showroom Stripe", {0.85f, 0.45f, 0.10f});
    // The slab is 0.1 m thick and centred at -0.05 m, which puts its top exactly at y = 0. At 32 m
    // square it reaches past the outer wall corners, about 15.7 m from the centre.
    ProceduralMeshes::attach(part("Floor", showroom, {0, 0, 0}),
                             ProceduralMeshes::box({2 * roomRadius + 2, 0.1f, 2 * roomRadius + 2},
                                                   {0, -0.05f, 0}, "Showroom Floor"),
                             floor);
    // Centred half its thickness above roomHeight, so its underside meets the wall tops.
    ProceduralMeshes::attach(part("Ceiling", showroom, {0, 0, 0}),
                             ProceduralMeshes::box({2 * roomRadius + 2, 0.2f, 2 * roomRadius + 2},
                                                   {0, roomHeight + 0.1f, 0}, "Showroom Ceiling"),
                             material("Showroom Ceiling", {0.10f, 0.11f, 0.13f}));
    // The walls stand round the turntable, so the camera sees the room from every side.
    const float width = 2 * roomRadius * std::tan(3.14159265f / roomWalls) + 0.1f;
    // Each wall spans 360 / 12 = 30 degrees, so its width is 2 * 15 * tan(15 degrees), about 8.04
    // m, plus 0.1 m of overlap to close the corners.
    for (int i = 0; i < roomWalls; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / roomWalls;
        SceneObject& w = part("Wall" + std::to_string(i), showroom, {});
        // The wall object stays at the room's centre and its box is offset by roomRadius along z,
        // so turning the object swings the wall into place.
        w.transform().setLocalRotation(engine::Quaternion::euler(0, yaw, 0));
        ProceduralMeshes::attach(w,
                                 ProceduralMeshes::box({width, roomHeight, 0.3f},
                                                       {0, roomHeight / 2, roomRadius}, "Wall"),
                                 wall);
        // As a child of the wall, the stripe takes on its yaw. It spans 14.75 to 14.85 m from the
        // centre, just touching the wall's inner face.
        ProceduralMeshes::attach(
            part("Stripe" + std::to_string(i), w, {}),
            ProceduralMeshes::box({width, 0.25f, 0.1f}, {0, 1.2f, roomRadius - 0.2f}, "Stripe"),
            stripe);
    }
    ProceduralMeshes::attach(part("Turntable", showroom, {0, 0, 0}),
                             disc(turntableRadius, turntableHeight, 48, "Turntable"),
                             material("Turntable", {0.42f, 0.44f, 0.48f}));
    // Wider than the turntable by 0.12 m but only 0.084 m high, so it shows as a low coloured step
    // and stays below the top surface.
    ProceduralMeshes::attach(part("TurntableRim", showroom, {0, 0, 0}),
                             disc(turntableRadius + 0.12f, turntableHeight * 0.6f, 48, "Rim"),
                             stripe);
}

// The paint booth shown while customising: a square frame of light bars round the turntable.
SceneObject& buildPaintBooth() {
    // Created without a parent, so it can be switched on and off apart from the room.
    SceneObject& booth = SceneObject::create("garagecuztomize");
    const auto light = material("Booth Light", {0.95f, 0.97f, 1.0f});
    const float corner = boothHalfWidth;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the side in x and bit 1 the side in z: 0 is (-3, -3), 1 is (3, -3), 2
        // is (-3, 3). The corners are about 4.24 m out, clear of the turntable.
        const float x = (i & 1) ? corner : -corner, z = (i & 2) ? corner : -corner;
        ProceduralMeshes::attach(
            part("BoothPost" + std::to_string(i), booth, {x, 0, z}),
            ProceduralMeshes::box({0.16f, boothHeight, 0.16f}, {0, boothHeight / 2, 0}, "Post"),
            light);
    }
    for (int i = 0; i < 4; ++i) {
        // Two beams along x and two along z, joining the tops of the posts.
        const bool alongX = i < 2;
        // Beams 0 and 1 lie at z = -3 and 3, beams 2 and 3 at x = -3 and 3.
        const float side = (i & 1) ? corner : -corner;
        const Vector3 size =
            alongX ? Vector3{2 * corner, 0.16f, 0.16f} : Vector3{0.16f, 0.16f, 2 * corner};
        const Vector3 at = alongX ? Vector3{0, boothHeight, side} : Vector3{side, boothHeight, 0};
        ProceduralMeshes::attach(part("BoothBeam" + std::to_string(i), booth, {}),
                                 ProceduralMeshes::box(size, at, "Beam"), light);
    }
    booth.setActive(false);
    return booth;
}

// The height above its root at which the car's wheels touch the ground, at rest.
float wheelBottom(const game::Vexa_CarControllerV3& car) {
    // Only a placeholder until the first usable wheel; it is also the result when there is none,
    // which puts the car's root level with the turntable's top.
    float lowest = 0;
    bool any = false;
    const std::pair<const engine::Ref<SceneObject>*, const engine::Ref<game::Vexa_WheelCollider>*>
        wheels[] = {{&car.FrontLeftWheelTransform, &car.FrontLeftWheelCollider},
                    {&car.FrontRightWheelTransform, &car.FrontRightWheelCollider},
                    {&car.RearLeftWheelTransform, &car.RearLeftWheelCollider},
                    {&car.RearRightWheelTransform, &car.RearRightWheelCollider}};
    for (const auto& [model, collider] : wheels) {
        // A wheel counts only when both its model and its collider are set.
        if (!*model || !*collider) continue;
        const auto* wheel = (*collider)->getComponent<engine::WheelCollider>();
        // The model gives the wheel's centre and the collider its radius. The height is local to
        // the model's parent, so that parent must sit level with the car's root.
        const float bottom =
            (*model)->transform().localPosition().y - (wheel ? wheel->radius() : 0);
        // The first wheel replaces the 0 outright; otherwise min would keep 0 when all wheel
        // bottoms are above the root.
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    return lowest;
}

ShowroomCar buildCar(int index) {
    const std::string name = "Cars" + std::to_string(index);
    // The car's own materials come with it (CarMaterials), shared with its level copies.
    const AssembledCar car = assembleRosterCar(index, Vector3::zero(), engine::Quaternion::identity(), name);
    // Parked: no physics moves it and nothing drives it, sounds or turns its wheels.
    car.body->setKinematic(true);
    car.controller->setEnabled(false);
    for (auto* sounds : car.root->getComponentsInChildren<game::Vexa_CarSounds>(true))
        sounds->setEnabled(false);
    for (auto* wheel : car.root->getComponentsInChildren<game::Vexa_WheelCollider>(true))
        wheel->setEnabled(false);
    car.root->addComponent<game::ShowroomCar>();
    // Raises or lowers the root so that the lowest wheel rests on the turntable: a wheel bottom at
    // -0.02 m puts the root at 0.14 + 0.02 = 0.16 m.
    car.root->transform().setPosition({0, turntableHeight - wheelBottom(*car.controller), 0});

    ShowroomCar shown{car.root, car.bodyRenderer, car.glassRenderer};
    car.root->setActive(false);
    return shown;
}

}  // namespace

Showroom assembleShowroom(const GarageContent& garage) {
    Showroom built;
    engine::Runtime::current().assemble([&] {
        SceneObject& showroom = SceneObject::create("Showroom");
        buildRoom(showroom);
        SceneObject& focus = part("ShowroomFocus", showroom, {0, focusHeight, 0});
        // The roster index is the position in garage.cars, so built.cars keeps the same order.
        // Only the number of entries is read here, and an empty garage gives an empty list.
        for (int i = 0; i < static_cast<int>(garage.cars.size()); ++i)
            built.cars.push_back(buildCar(i));
        built.paintBooth = &buildPaintBooth();

        SceneObject& eye = SceneObject::create("ShowroomCamera");
        eye.setTag(engine::Camera::mainCameraTag);
        // The orbit starts from the camera's own yaw and pitch: a three-quarter view from the
        // front left, a little above the car.
        eye.transform().setRotation(engine::Quaternion::euler(12, 140, 0));
        auto& camera = eye.addComponent<engine::Camera>();
        camera.fieldOfView = 50;
        auto& orbit = eye.addComponent<game::Vexa_CameraOrbit>();
        // The focus is fixed in the room at 0.7 m, not attached to a car, so changing the car
        // shown leaves the camera's target alone.
        orbit.target = focus;
        orbit.distance = 7.5f;       // m
        orbit.rotationSpeed = 1.2f;  // about 6 degrees a second while nobody touches it
        built.orbit = &orbit;
    });
    return built;
}

}  // namespace scenes
