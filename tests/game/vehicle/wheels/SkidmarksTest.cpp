#include "game/vehicle/wheels/Vexa_Skidmarks.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"

using engine::Vector3;
using game::Vexa_Skidmarks;

namespace {

constexpr Vector3 up{0, 1, 0};
constexpr float halfWidth = 0.275f / 2;

void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct Skidmarks : ::testing::Test {
    engine::Runtime runtime;
    Vexa_Skidmarks& marks = Vexa_Skidmarks::createManager();
    const engine::Mesh& mesh() const { return *marks.meshFilter->mesh(); }
    void frame() { runtime.frame(1.0 / 60); }
};

TEST_F(Skidmarks, IntensityAboveOneIsStoredAsOneAndANegativeOneAddsNothing) {
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, up, 1.7f, -1), 0);
    EXPECT_EQ(marks.skidmarks[0].intensity, 1.0f);
    marks.updated = false;

    EXPECT_EQ(marks.AddSkidMark({0, 0, 1}, up, -0.1f, 0), -1);
    EXPECT_EQ(marks.numMarks, 1);
    EXPECT_FALSE(marks.updated);
}

TEST_F(Skidmarks, ASectionCloserThanMinDistanceIsSkippedExceptAfterSectionZero) {
    ASSERT_EQ(marks.AddSkidMark({0, 0, 0}, up, 0.5f, -1), 0);
    // Section 0 is not tested, so 3 cm after it still adds a section.
    ASSERT_EQ(marks.AddSkidMark({0, 0, 0.03f}, up, 0.5f, 0), 1);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.06f}, up, 0.5f, 1), 1);
    EXPECT_EQ(marks.numMarks, 2);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.5f}, up, 0.5f, 1), 2);
}

TEST_F(Skidmarks, TheFirstSegmentStartsWithEdgesAtTheSecondSectionsCentre) {
    frame();
    ASSERT_EQ(marks.AddSkidMark({2, 0, 0}, up, 0.4f, -1), 0);
    frame();
    EXPECT_EQ(mesh().vertexCount(), 0) << "a lone section makes no segment";

    ASSERT_EQ(marks.AddSkidMark({2, 0, 1}, up, 0.8f, 0), 1);
    frame();
    ASSERT_EQ(mesh().vertexCount(), 4);
    // Driving +z with the ground's normal up, the strip's sideways direction is −x.
    const Vector3 centre{2, 0.02f, 1};
    const Vector3 side{-halfWidth, 0, 0};
    expectNear(mesh().vertices()[0], centre + side);
    expectNear(mesh().vertices()[1], centre - side);
    expectNear(mesh().vertices()[2], centre + side);
    expectNear(mesh().vertices()[3], centre - side);
    EXPECT_EQ(mesh().triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(mesh().colors()[0], engine::Color(0, 0, 0, 0.4f));
    EXPECT_EQ(mesh().colors()[3], engine::Color(0, 0, 0, 0.8f));
    EXPECT_EQ(mesh().uv()[1], engine::Vector2(1, 0));
    EXPECT_EQ(mesh().uv()[2], engine::Vector2(0, 1));
    EXPECT_EQ(mesh().tangents()[0], engine::Vector4(-1, 0, 0, 1));
    EXPECT_EQ(mesh().normals()[2], up);

    // Nothing added: the mesh is left alone.
    const auto version = mesh().version();
    frame();
    EXPECT_EQ(mesh().version(), version);
}

TEST_F(Skidmarks, TheRingOverwritesItsOldestSlotAndDropsSegmentsThatLostTheirStart) {
    frame();
    int last = -1;
    for (int i = 0; i <= 1024; ++i) last = marks.AddSkidMark({0, 0, 0.1f * float(i)}, up, 1, last);
    ASSERT_EQ(last, 1024);
    EXPECT_EQ(marks.skidmarks[0].lastIndex, 1023) << "slot 0 holds section 1024";
    expectNear(marks.skidmarks[0].pos, {0, 0.02f, 102.4f});

    frame();
    // Sections 1 and 2 continue sections 0 and 1, which are no longer newer than 1025 − 1024.
    EXPECT_EQ(mesh().vertexCount(), (1024 - 2) * 4);
    EXPECT_EQ(mesh().triangles().size(), std::size_t{(1024 - 2) * 6});
    // Slot 0 comes first: its quad joins section 1023's edges to the newest section's.
    expectNear(mesh().vertices()[0], marks.skidmarks[1023].posl);
    expectNear(mesh().vertices()[2], marks.skidmarks[0].posl);
}

TEST_F(Skidmarks, TheManagerMovesItselfToTheOrigin) {
    marks.transform().setPosition({5, 1, -3});
    frame();
    EXPECT_EQ(marks.transform().position(), Vector3::zero());
}

}  // namespace
