#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    EXPECT_TRUE(mesh.colors().empty());
    EXPECT_EQ(mesh.bounds().min(), (Vector3{5, 5, 5}));
    EXPECT_EQ(mesh.bounds().size(), (Vector3{1, 1, 1}));
    EXPECT_GT(mesh.version(), v2);

    const auto v3 = mesh.version();
    mesh.clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());
    EXPECT_GT(mesh.version(), v3);
}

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
    const auto version = mesh.version();
    engine::Log::clear();

    EXPECT_FALSE(GetParam().change(mesh));

    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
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
                                    return m.setVertices({{0, 0, 0}, {1, 1, 1}});
                                },
                                "too few for triangle index 3"},
                      BadChange{"UvOfAnotherCount",
                                [](Mesh& m) {
                                    return m.setUv({Vector2{0, 0}, Vector2{1, 1}});
                                },
                                "2 texture coordinates for 4 vertices"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
