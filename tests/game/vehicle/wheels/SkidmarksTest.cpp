#include "game/vehicle/wheels/Vexa_Skidmarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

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

// How far `v` lies outside `b` along the axis where it is furthest out (≤ 0 inside).
float distanceOutside(const engine::Bounds& b, Vector3 v) {
    const Vector3 d = v - b.center;
    return std::max(
        {std::fabs(d.x) - b.extents.x, std::fabs(d.y) - b.extents.y, std::fabs(d.z) - b.extents.z});
}

// The quads a mesh draws: ring slots whose two triangles are not collapsed onto one vertex.
std::vector<int> drawnSlots(const engine::Mesh& mesh) {
    std::vector<int> slots;
    const std::vector<int>& t = mesh.triangles();
    for (std::size_t i = 0; i + 6 <= t.size(); i += 6) {
        if (t[i] != t[i + 1] || t[i] != t[i + 2]) slots.push_back(static_cast<int>(i / 6));
    }
    return slots;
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
    EXPECT_TRUE(drawnSlots(mesh()).empty()) << "a lone section makes no segment";

    ASSERT_EQ(marks.AddSkidMark({2, 0, 1}, up, 0.8f, 0), 1);
    frame();
    ASSERT_EQ(drawnSlots(mesh()), std::vector<int>{1});
    // Slot 1's quad: vertices 4 … 7. Driving +z with the ground's normal up, the strip's
    // sideways direction is −x.
    const Vector3 centre{2, 0.02f, 1};
    const Vector3 side{-halfWidth, 0, 0};
    expectNear(mesh().vertices()[4], centre + side);
    expectNear(mesh().vertices()[5], centre - side);
    expectNear(mesh().vertices()[6], centre + side);
    expectNear(mesh().vertices()[7], centre - side);
    EXPECT_EQ(std::vector<int>(mesh().triangles().begin() + 6, mesh().triangles().end()),
              (std::vector<int>{4, 6, 5, 6, 7, 5}));
    EXPECT_FLOAT_EQ(mesh().colors()[4].a, 0.4f * marks.markOpacity);
    EXPECT_FLOAT_EQ(mesh().colors()[7].a, 0.8f * marks.markOpacity);
    EXPECT_EQ(mesh().uv()[5], engine::Vector2(1, 0));
    EXPECT_EQ(mesh().uv()[6], engine::Vector2(0, 1));
    EXPECT_EQ(mesh().tangents()[4], engine::Vector4(-1, 0, 0, 1));
    EXPECT_EQ(mesh().normals()[6], up);
    // The bounds hold the strip and nothing else (not the origin).
    expectNear(mesh().bounds().min(), Vector3{2 - halfWidth, 0.02f, 0});
    expectNear(mesh().bounds().max(), Vector3{2 + halfWidth, 0.02f, 1});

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
    const std::vector<int> drawn = drawnSlots(mesh());
    ASSERT_EQ(drawn.size(), std::size_t{1024 - 2});
    EXPECT_EQ(drawn[0], 0);
    EXPECT_EQ(drawn[1], 3);
    // Slot 0's quad joins section 1023's edges to the newest section's.
    expectNear(mesh().vertices()[0], marks.skidmarks[1023].posl);
    expectNear(mesh().vertices()[2], marks.skidmarks[0].posl);
}

// Four wheels drifting round a circle, with strips that break off and start again, one strip
// that lingers within minDistance and a ring that wraps several times: after every frame the
// mesh written quad by quad equals the mesh built whole from the ring, and once the ring is
// full a frame changes only a few quads' worth of it.
TEST_F(Skidmarks, TheMeshWrittenAsSectionsComeEqualsTheMeshBuiltWhole) {
    frame();
    int last[4] = {-1, -1, -1, -1};
    int narrowFrames = 0, wideFrames = 0;
    for (int step = 0; step < 1200; ++step) {
        const float a = 0.004f * float(step);
        for (int w = 0; w < 4; ++w) {
            // Wheel w lifts off for a while every 97 + w steps; wheel 3 barely moves at times.
            if ((step + 13 * w) % (97 + w) < 5) {
                last[w] = -1;
                continue;
            }
            const float r = 20 + 0.8f * float(w);
            const float along = w == 3 && step % 50 < 10 ? float(step - step % 50) : float(step);
            const float angle = w == 3 ? 0.004f * along : a;
            last[w] = marks.AddSkidMark({r * std::cos(angle), 0, r * std::sin(angle)}, up,
                                        0.3f + 0.1f * float(w), last[w]);
        }
        if (step % 3 != 0) continue;  // three physics steps to a frame, like a slow phone
        const std::uint64_t before = mesh().version();
        frame();
        const engine::Mesh::Changes changes = mesh().changesSince(before);
        if (marks.numMarks > marks.maxMarks + 100) {
            // Twelve sections a frame, their slots side by side, and the few ahead that lose
            // their start (further ahead after the lingering strip): a sixteenth of the ring.
            const bool narrow =
                !changes.everything && changes.vertexEnd - changes.firstVertex <= 4 * 64;
            ++(narrow ? narrowFrames : wideFrames);
        }

        const engine::Mesh written = mesh();
        marks.rebuildMesh();
        ASSERT_EQ(written.vertices(), mesh().vertices()) << "frame after step " << step;
        ASSERT_EQ(written.triangles(), mesh().triangles()) << "frame after step " << step;
        ASSERT_EQ(written.colors(), mesh().colors()) << "frame after step " << step;
        ASSERT_EQ(written.tangents(), mesh().tangents()) << "frame after step " << step;
        ASSERT_EQ(written.normals(), mesh().normals()) << "frame after step " << step;
        ASSERT_EQ(written.uv(), mesh().uv()) << "frame after step " << step;
        // Bounds kept as sections come hold every vertex (centre and size are floats: allow
        // their rounding).
        const engine::Bounds& b = written.bounds();
        for (const Vector3& v : mesh().vertices())
            ASSERT_LE(distanceOutside(b, v), 1e-4f) << "frame after step " << step;
    }
    ASSERT_GT(marks.numMarks, 4 * marks.maxMarks);
    // Only the frames in which the ring wraps change both of its ends (the one that writes
    // across the end, and the one whose losses ahead reach across it), and those in which the
    // fade clock moves and the older half of the ring is recoloured.
    EXPECT_GT(narrowFrames, 200);
    EXPECT_LE(wideFrames, 2 * (marks.numMarks / marks.maxMarks) +
                              (marks.numMarks - marks.maxMarks) / marks.fadeRefresh + 1);
}

// A long strip laid a few sections a frame: dark grey and see-through, as dark as the tyre slid
// where it is new, fading out through the older half of the ring.
TEST_F(Skidmarks, MarksAreTranslucentDarkGreyAndFadeWithTheirAgeInTheRing) {
    frame();
    int last = -1;
    for (int i = 0; i < 1000; ++i) {
        last = marks.AddSkidMark({0, 0, 0.1f * float(i)}, up, 1, last);
        if (i % 8 == 7) frame();
    }
    frame();
    const engine::Color material =
        marks.getComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    std::vector<float> alphaByAge;  // of each drawn quad's newer end, newest first
    for (int index = 999; index >= 1; --index) {
        const engine::Color c = mesh().colors()[static_cast<std::size_t>(index) * 4 + 2];
        const engine::Color drawn{c.r * material.r, c.g * material.g, c.b * material.b,
                                  c.a * material.a};
        ASSERT_LT(drawn.r, 0.25f) << "section " << index;
        ASSERT_GT(drawn.r, 0.05f) << "grey, not black: section " << index;
        ASSERT_FLOAT_EQ(drawn.g, drawn.r);
        ASSERT_NEAR(drawn.b, drawn.r, 0.02f);
        alphaByAge.push_back(drawn.a);
    }
    EXPECT_NEAR(alphaByAge.front(), marks.markOpacity, 1e-5f) << "new marks at full darkness";
    EXPECT_LT(alphaByAge.front(), 0.9f) << "translucent";
    EXPECT_NEAR(alphaByAge[300], marks.markOpacity, 1e-5f) << "the younger half keeps it";
    EXPECT_TRUE(std::is_sorted(alphaByAge.rbegin(), alphaByAge.rend())) << "older is fainter";
    EXPECT_LT(alphaByAge.back(), 0.1f * marks.markOpacity) << "nearly gone before overwritten";
    EXPECT_LT(alphaByAge[800], 0.7f * marks.markOpacity);
}

TEST_F(Skidmarks, AStripContinuedTwiceIsStillDrawnLikeTheRingSays) {
    frame();
    const int start = marks.AddSkidMark({0, 0, 0}, up, 1, -1);
    marks.AddSkidMark({0, 0, 1}, up, 1, start);
    frame();
    // A second strip off the same start moves the start's edges, and so the first quad.
    marks.AddSkidMark({1, 0, 0}, up, 1, start);
    frame();
    const engine::Mesh written = mesh();
    marks.rebuildMesh();
    EXPECT_EQ(written.vertices(), mesh().vertices());
    EXPECT_EQ(drawnSlots(written), (std::vector<int>{1, 2}));
}

TEST_F(Skidmarks, TheManagerMovesItselfToTheOrigin) {
    marks.transform().setPosition({5, 1, -3});
    frame();
    EXPECT_EQ(marks.transform().position(), Vector3::zero());
}

}  // namespace
