/*
 * Builds small test tracks from JSON content files in a fresh Runtime and examines them from
 * outside: rays against the colliders, the indices, bounds and normals of the road mesh, and the
 * ContentError a malformed file raises. Each test creates its Runtime before assembling, because
 * the assembled objects go into that runtime, where the tests look them up or expect to find none.
 * Expected positions and angles are worked out from plain geometry and compared within small
 * tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "scenes/TestTrack.h"

using engine::RaycastHit;
using engine::Runtime;
using engine::Vector3;
namespace Physics = engine::Physics;

namespace {

TEST(TestTrack, LoadsAFlatPadRingedByWalls) {
    Runtime rt;
    const scenes::TestTrack track =
        scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
    EXPECT_EQ(track.barriers.size(), 96u);
    EXPECT_EQ(track.spawnPosition, Vector3(0, 0, -100));

    RaycastHit hit;
    // The point is 50 m from the centre, inside the painted ring, whose inner edge lies at 60 - 7
    // = 53 m, so the "Road" tag and the asphalt checked below belong to the pad itself.
    ASSERT_TRUE(Physics::raycast({40, 10, -30}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_EQ(hit.sceneObject(), track.ground.tryGet());
    EXPECT_TRUE(hit.sceneObject()->compareTag("Road"));
    ASSERT_TRUE(hit.collider->material());
    EXPECT_EQ(hit.collider->material()->name, "asphalt");

    // The ring is closed: a ray in any direction from the spawn meets a wall about 150 m out.
    for (int i = 0; i < 36; ++i) {
        const float a = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
        // Angles run from +z towards +x in 10 degree steps: i = 0 looks along +z and i = 9 along
        // +x. The rays start half a metre above the origin, so they travel level over the pad.
        const Vector3 direction{std::sin(a), 0, std::cos(a)};
        ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, direction, hit)) << i;
        EXPECT_TRUE(hit.sceneObject()->compareTag("Wall"));
        EXPECT_NEAR(hit.distance, 149.5f, 0.3f) << i;
    }
}

TEST(TestTrack, PaintsAClosedRingRoadWithoutAColliderOfItsOwn) {
    Runtime rt;
    scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
    engine::SceneObject* road = rt.find("Road");
    ASSERT_NE(road, nullptr);
    // Looking up the base class covers every kind of collider: the road is only drawn, and rays
    // and wheels meet the ground under it.
    EXPECT_EQ(road->getComponent<engine::Collider>(), nullptr);
    const auto* filter = road->getComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh());
    // triangles() is a flat list of vertex indices, six to a quad, so 48 segments of three strips
    // give 864 entries.
    const engine::Mesh& mesh = *filter->mesh();
    // 48 segments of surface and two edge lines, closed round the ring.
    EXPECT_EQ(mesh.triangles().size(), 48u * 3 * 6);
    // The centreline has a radius of 60 m and the road reaches 7 m beyond it on both sides: 120 +
    // 14 = 134 m across.
    EXPECT_NEAR(mesh.bounds().size().x, 60 * 2 + 14, 1.0f);
    for (const Vector3& n : mesh.normals()) EXPECT_EQ(n, Vector3::up());
}

TEST(TestTrack, TheSlopeFallsFiveDegreesTowardsPlusZ) {
    Runtime rt;
    const scenes::TestTrack track =
        scenes::assembleTestTrack(engine::contentPath("tracks/slope_5deg.json"));
    EXPECT_EQ(track.groundPitchDegrees, 5.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 20, 50}, Vector3::down(), hit));
    // At z = 50 a 5 degree slope has dropped 50 * tan(5°), about 4.37 m.
    EXPECT_NEAR(hit.point.y, -50 * std::tan(5.0f * 3.14159265f / 180.0f), 1e-2f);
    // For a unit normal, y is the cosine of the tilt, which says how steep the ground is but not
    // which way it falls; the sign of z below settles that.
    EXPECT_NEAR(std::acos(hit.normal.y) * 180 / 3.14159265f, 5.0f, 1e-2f);
    EXPECT_GT(hit.normal.z, 0);
}

TEST(TestTrack, ABadFileIsRefusedWithItsPathAndPointerAndBuildsNothing) {
    const auto file = std::filesystem::temp_directory_path() / "sideslip-bad-track.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. The barrier's size is short of a number too, yet the error expected is
    // the one about the material.
    std::ofstream(file) << R"({"ground": {"size": [400, 1, 400], "material": "ice"},
                              "materials": {"asphalt": {"friction": 1}},
                              "barriers": [{"position": [0, 0, 0], "size": [1, 1]}]})";
    Runtime rt;
    try {
        scenes::assembleTestTrack(file);
        FAIL();
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() +
                      ": /ground/material: expected the name of a material listed in "
                      "/materials, found \"ice\"");
    }
    EXPECT_TRUE(rt.objects().empty());

    // Opening the file again truncates it, so nothing of the first text remains.
    std::ofstream(file)
        << R"({"ground": {"size": [400, 1, 400]}, "barriers": [{"position": [0, 0, 0], "size": [1, -1, 1]}]})";
    // The inner catch checks the pointer, then rethrows so that EXPECT_THROW still sees the
    // exception; without the throw the test would fail.
    EXPECT_THROW(
        {
            try {
                scenes::assembleTestTrack(file);
            } catch (const engine::ContentError& e) {
                EXPECT_EQ(e.pointer(), "/barriers/0/size");
                throw;
            }
        },
        engine::ContentError);
    std::filesystem::remove(file);
}

}  // namespace
