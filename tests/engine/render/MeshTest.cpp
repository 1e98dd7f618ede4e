/*
 * Checks that a mesh keeps its arrays, bounds and version consistent through whole sets, range
 * writes and refused changes. Vertices go in before triangles, because indices are checked against
 * the vertex count. Each accepted change raises the version, and a reader that remembers a version
 * can ask which ranges were written since. A refused change returns false, logs one error and
 * leaves the mesh as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(Mesh, BoundsFollowTheVerticesAndEveryChangeGrowsTheVersion) {
    Mesh mesh("skidmarks");
    const auto v0 = mesh.version();
    ASSERT_TRUE(mesh.setVertices({{-1, 0, 2}, {3, 4, -2}, {0, -1, 0}}));
    // Taken per axis, so no single vertex need be the corner: x comes from the first vertex, y
    // from the third and z from the second. The centre is halfway, for y (-1 + 4) / 2 = 1.5.
    EXPECT_EQ(mesh.bounds().min(), (Vector3{-1, -1, -2}));
    EXPECT_EQ(mesh.bounds().max(), (Vector3{3, 4, 2}));
    EXPECT_EQ(mesh.bounds().center, (Vector3{1, 1.5f, 0}));
    const auto v1 = mesh.version();
    EXPECT_GT(v1, v0);

    ASSERT_TRUE(mesh.setTriangles({0, 1, 2}));
    ASSERT_TRUE(mesh.setColors({Color::black(), Color::black(), Color::black()}));
    const auto v2 = mesh.version();
    EXPECT_GT(v2, v1);

    // A new vertex count drops the colours that described the old vertices.
    ASSERT_TRUE(mesh.setVertices({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {5, 5, 6}}));
    // Three colours cannot describe four vertices. The triangle 0, 1, 2 still points at existing
    // vertices, so the new set is accepted.
    EXPECT_TRUE(mesh.colors().empty());
    EXPECT_EQ(mesh.bounds().min(), (Vector3{5, 5, 5}));
    EXPECT_EQ(mesh.bounds().size(), (Vector3{1, 1, 1}));
    EXPECT_GT(mesh.version(), v2);

    const auto v3 = mesh.version();
    mesh.clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
    // Without vertices the bounds shrink to zero size instead of keeping the last extent.
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());
    EXPECT_GT(mesh.version(), v3);
}

// A quad of two triangles over vertices 4k … 4k+3, coloured `shade`.
struct QuadData {
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colors;
    std::vector<int> triangles;
    // `k` is the quad's place in the mesh and `x` its left edge. Indices are absolute, so quad 1
    // gets 4, 6, 5 and 6, 7, 5 and has to be written at vertex 4. The shade goes into alpha.
    QuadData(int k, float x, float shade)
        : vertices{{x, 0, 0}, {x + 1, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}},
          normals(4, Vector3{0, 1, 0}),
          colors(4, Color(0, 0, 0, shade)),
          triangles{4 * k, 4 * k + 2, 4 * k + 1, 4 * k + 2, 4 * k + 3, 4 * k + 1} {}
    // The empty entries stand for arrays this quad does not supply. The tests call this on
    // temporaries, which live until the end of the full expression and so outlast the write call.
    Mesh::VertexRange range() const { return {vertices, normals, {}, colors, {}}; }
};

TEST(Mesh, RangeWritesGrowOrOverwriteInPlaceAndTheBoundsOnlyGrow) {
    Mesh mesh("marks");
    ASSERT_TRUE(mesh.writeVertices(0, QuadData(0, 5, 0.5f).range()));
    ASSERT_TRUE(mesh.writeTriangles(0, QuadData(0, 5, 0.5f).triangles));
    // An empty mesh takes the arrays the first range gives, and bounds of just that range.
    EXPECT_EQ(mesh.colors().size(), 4u);
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_EQ(mesh.bounds().min(), (Vector3{5, 0, 0}));
    EXPECT_EQ(mesh.bounds().max(), (Vector3{6, 0, 1}));

    // Offset 4 equals the vertex count, so the range is appended. The triangle offset below counts
    // indices, not triangles: the first quad used six.
    ASSERT_TRUE(mesh.writeVertices(4, QuadData(1, -2, 0.7f).range()));  // appended
    ASSERT_TRUE(mesh.writeTriangles(6, QuadData(1, -2, 0.7f).triangles));
    ASSERT_TRUE(mesh.writeVertices(0, QuadData(0, 0, 0.9f).range()));  // in place
    EXPECT_EQ(mesh.vertexCount(), 8);
    EXPECT_EQ(mesh.triangles().size(), 12u);
    EXPECT_EQ(mesh.vertices()[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(mesh.colors()[0], Color(0, 0, 0, 0.9f));
    // Vertex 4 belongs to the second quad, so its colour shows that the rewrite stopped after the
    // first four vertices.
    EXPECT_EQ(mesh.colors()[4], Color(0, 0, 0, 0.7f));
    // The overwritten quad at x = 5 stays inside the bounds.
    EXPECT_EQ(mesh.bounds().min(), (Vector3{-2, 0, 0}));
    // Bounds fitted to the present vertices would end at x = 1. The 6 is left from the first
    // quad's old place, as range writes only widen the bounds.
    EXPECT_EQ(mesh.bounds().max(), (Vector3{6, 0, 1}));

    // A whole set starts the bounds again from the vertices.
    ASSERT_TRUE(mesh.setVertices(std::vector<Vector3>(8, Vector3{1, 1, 1})));
    // Eight equal points have no extent. The count stays at eight because the triangles still use
    // index 7.
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());
}

TEST(Mesh, ChangesSinceAVersionAreTheRangesWrittenSinceOrEverything) {
    Mesh mesh("marks");
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(mesh.writeVertices(4 * k, QuadData(k, float(k), 1).range()));
        ASSERT_TRUE(mesh.writeTriangles(6 * k, QuadData(k, float(k), 1).triangles));
    }
    // Stands for the version a reader has already taken over; later questions ask what happened
    // after it.
    const auto uploaded = mesh.version();
    const Mesh::Changes none = mesh.changesSince(uploaded);
    EXPECT_FALSE(none.everything);
    EXPECT_EQ(none.vertexEnd - none.firstVertex, 0);

    // The writes come out of order on purpose. Vertices 8 to 11 and 4 to 7 join into one range
    // from 4 up to 12, and six indices from 6 give 6 up to 12; the ends are exclusive.
    ASSERT_TRUE(mesh.writeVertices(8, QuadData(2, 9, 1).range()));
    ASSERT_TRUE(mesh.writeTriangles(6, QuadData(1, 9, 1).triangles));
    ASSERT_TRUE(mesh.writeVertices(4, QuadData(1, 9, 1).range()));
    const Mesh::Changes some = mesh.changesSince(uploaded);
    EXPECT_FALSE(some.everything);
    EXPECT_EQ(some.firstVertex, 4);
    EXPECT_EQ(some.vertexEnd, 12);
    EXPECT_EQ(some.firstIndex, 6);
    EXPECT_EQ(some.indexEnd, 12);
    // The kept ranges begin at `uploaded`, so for any earlier version the answer can only be that
    // everything may have changed.
    EXPECT_TRUE(mesh.changesSince(uploaded - 1).everything) << "older than the ranges kept";

    // Once asked, the next write starts a fresh set: the asker gets only that write.
    const auto next = mesh.version();
    ASSERT_TRUE(mesh.writeVertices(12, QuadData(3, 1, 1).range()));
    const Mesh::Changes latest = mesh.changesSince(next);
    EXPECT_EQ(latest.firstVertex, 12);
    EXPECT_EQ(latest.vertexEnd, 16);
    // Only vertices were written, so the index range is empty.
    EXPECT_EQ(latest.indexEnd - latest.firstIndex, 0);
    // The question about `next` began a new set there. A reader still at `uploaded` is now too old
    // for ranges and has to take the whole mesh.
    EXPECT_TRUE(mesh.changesSince(uploaded).everything) << "its ranges were dropped";

    const auto beforeWhole = mesh.version();
    ASSERT_TRUE(mesh.setColors(std::vector<Color>(16, Color::white())));
    // Setting a whole array is not tracked as a range, so even a reader that was up to date gets
    // everything. Asking again with the newest version reports no change.
    EXPECT_TRUE(mesh.changesSince(beforeWhole).everything);
    EXPECT_FALSE(mesh.changesSince(mesh.version()).everything);
}

// One refused change. `name` becomes part of the test name, so it must be unique and free of
// spaces, `change` passes on what the mesh call returned, and `logged` is a piece of the expected
// error text.
struct BadChange {
    const char* name;
    std::function<bool(Mesh&)> change;
    const char* logged;
};

class MeshRefuses : public ::testing::TestWithParam<BadChange> {};

TEST_P(MeshRefuses, BadDataAndKeepsWhatItHad) {
    Mesh mesh("track");
    ASSERT_TRUE(mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}));
    ASSERT_TRUE(mesh.setTriangles({0, 2, 1, 2, 3, 1}));
    // Taken after the valid setup, and the log is cleared next, so the checks below see only the
    // effect of the bad change.
    const auto version = mesh.version();
    engine::Log::clear();

    EXPECT_FALSE(GetParam().change(mesh));

    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    // Both searches must count one error: the line naming the mesh and the line giving the reason.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "mesh \"track\""), 1u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, GetParam().logged), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Render, MeshRefuses,
    ::testing::Values(BadChange{"PartialTriangle",
                                [](Mesh& m) {
                                    return m.setTriangles({0, 1});
                                },
                                "not a multiple of 3"},
                      BadChange{"IndexPastTheVertices",
                                [](Mesh& m) {
                                    // With four vertices, 4 is the first index out of range, so
                                    // this tests the exact limit.
                                    return m.setTriangles({0, 1, 4});
                                },
                                "triangle index 4 at position 2"},
                      BadChange{"NegativeIndex",
                                [](Mesh& m) {
                                    return m.setTriangles({0, -1, 2});
                                },
                                "triangle index -1"},
                      BadChange{"TooFewVerticesForTheTriangles",
                                [](Mesh& m) {
                                    // The stored triangles use indices up to 3, so shrinking to
                                    // two vertices would leave them pointing at nothing.
                                    return m.setVertices({{0, 0, 0}, {1, 1, 1}});
                                },
                                "too few for triangle index 3"},
                      BadChange{"UvOfAnotherCount",
                                [](Mesh& m) {
                                    return m.setUv({Vector2{0, 0}, Vector2{1, 1}});
                                },
                                "2 texture coordinates for 4 vertices"},
                      BadChange{"VerticesWrittenPastAGap",
                                [](Mesh& m) {
                                    const Vector3 v[] = {{0, 0, 0}};
                                    // Starting at 4 would append. Starting at 5 would leave vertex
                                    // 4 without data.
                                    return m.writeVertices(5, {v, {}, {}, {}, {}});
                                },
                                "would leave a gap after the 4 vertices"},
                      BadChange{"AnArrayTheMeshDoesNotHold",
                                [](Mesh& m) {
                                    const Vector3 v[] = {{0, 0, 0}};
                                    const Color c[] = {Color::black()};
                                    // The count matches the one written vertex, but the mesh has
                                    // no colours, and the other three vertices would be left
                                    // without one.
                                    return m.writeVertices(0, {v, {}, {}, c, {}});
                                },
                                "1 colours for 1 written vertices (the mesh does not hold"},
                      BadChange{"TrianglesWrittenFromMidTriangle",
                                [](Mesh& m) {
                                    const int indices[] = {0, 1, 2};
                                    // Three indices make a triangle, but from offset 4 they would
                                    // straddle two, since triangles start at multiples of 3.
                                    return m.writeTriangles(4, indices);
                                },
                                "do not make whole triangles"},
                      BadChange{"AWrittenIndexPastTheVertices",
                                [](Mesh& m) {
                                    const int indices[] = {0, 1, 4};
                                    // The offset is valid here, so only the index is at fault. Its
                                    // position counts from the start of the mesh: 3 + 2 = 5.
                                    return m.writeTriangles(3, indices);
                                },
                                "triangle index 4 written at position 5"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
