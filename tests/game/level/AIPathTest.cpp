/*
 * Checks how a path's editor walk renames its children and links neighbouring waypoints, and what
 * waypoints and markers draw as gizmos. The path tests build a small chain of scene objects, walk
 * it, then read back names, links and log counts or the shapes DebugDraw recorded. A link is found
 * through the neighbour's name, so a fresh chain needs two walks: the first gives the names that
 * the second looks up.
 */
#include "game/level/AIPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/AINode.h"
#include "game/level/GizmoObject.h"

using engine::DebugDraw;
using engine::DebugShape;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using game::AINode;
using game::AIPath;

namespace {

// A path with one waypoint child per given name. The pointers own nothing: the runtime holds the
// objects, so it is declared before the Path in each test that uses one.
struct Path {
    AIPath* path = nullptr;
    std::vector<SceneObject*> children;
    std::vector<AINode*> nodes;

    explicit Path(const std::vector<std::string>& names) {
        path = &SceneObject::create("Path").addComponent<AIPath>();
        float z = 0;
        for (const std::string& name : names) {
            SceneObject& child = SceneObject::create(name);
            child.transform().setParent(&path->transform(), false);
            child.transform().setLocalPosition({0, 0, z += 10});
            children.push_back(&child);
            nodes.push_back(&child.addComponent<AINode>());
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const SceneObject* child : children) found.push_back(child->name());
        return found;
    }
};

std::size_t linesDrawn() {
    std::size_t lines = 0;
    for (const DebugShape& shape : DebugDraw::recorded())
        if (shape.kind == DebugShape::Kind::Line) ++lines;
    return lines;
}

TEST(AIPath, TheEditorWalkNumbersTheWaypointsAndCompletesTheLinksOnTheSecondWalk) {
    Runtime rt;
    DebugDraw::setEnabled(true);
    // When the first child is handled no sibling is called "2", and the only "3" has turned into
    // "2" by the time the second child looks for one, so neither finds a next node.
    Path p({"7", "3", "x"});
    p.path->pathColor = engine::Color(0.2f, 0.4f, 0.6f, 1);

    // The first walk finds no child named one above: those get their names later in the walk.
    p.path->editorWalk();
    EXPECT_EQ(p.names(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(p.nodes[0]->nextNode);
    EXPECT_FALSE(p.nodes[1]->nextNode);
    EXPECT_EQ(p.nodes[1]->previousNode.tryGet(), p.children[0]);
    EXPECT_EQ(p.nodes[2]->previousNode.tryGet(), p.children[1]);
    EXPECT_EQ(linesDrawn(), 0u);

    p.path->editorWalk();
    EXPECT_EQ(p.nodes[0]->nextNode.tryGet(), p.children[1]);
    EXPECT_EQ(p.nodes[1]->nextNode.tryGet(), p.children[2]);
    EXPECT_FALSE(p.nodes[2]->nextNode);  // the chain is open at its ends
    EXPECT_FALSE(p.nodes[0]->previousNode);
    EXPECT_EQ(p.nodes[1]->previousNode.tryGet(), p.children[0]);
    EXPECT_EQ(p.nodes[2]->previousNode.tryGet(), p.children[1]);
    // Two links for three waypoints. The assertion stops the test on a mismatch, since back()
    // needs a recorded shape.
    ASSERT_EQ(linesDrawn(), 2u);
    const DebugShape& second = DebugDraw::recorded().back();
    EXPECT_EQ(second.a, p.children[1]->transform().position());
    EXPECT_EQ(second.b, p.children[2]->transform().position());
    EXPECT_EQ(second.color, p.path->pathColor);
    for (const AINode* node : p.nodes) EXPECT_EQ(node->GizmosColor, p.path->pathColor);
}

TEST(AIPath, AChildWithoutAWaypointIsNumberedAndWarnedAbout) {
    engine::Log::clear();
    Runtime rt;
    Path p({"a", "b"});
    SceneObject& stray = SceneObject::create("stray");
    stray.transform().setParent(&p.path->transform(), false);
    p.path->editorWalk();
    // In the first walk the stray still has its old name while "b" is linked, so the link to it
    // appears in the second. Each walk warns once, which gives the two warnings.
    p.path->editorWalk();
    EXPECT_EQ(stray.name(), "3");
    // A link points to the scene object rather than to its AINode, so a child without one can
    // still be a next node.
    EXPECT_EQ(p.nodes[1]->nextNode.tryGet(), &stray);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning, "waypoint \"3\" has no AINode"), 2u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

TEST(Gizmos, WaypointSphereAndDirectionMarkerDrawThroughTheDebugDraw) {
    Runtime rt;
    DebugDraw::setEnabled(true);
    SceneObject& waypoint = SceneObject::create("Waypoint");
    waypoint.transform().setPosition({1, 2, 3});
    AINode& node = waypoint.addComponent<AINode>();
    node.GizmosColor = engine::Color::red();
    SceneObject& marked = SceneObject::create("Marked");
    // The marker stands at x = 5 and is turned to face +x, so its line ends at x = 5 + 2 = 7; the
    // tolerances below absorb the rounding of the rotation.
    marked.transform().setPositionAndRotation({5, 0, 0}, engine::Quaternion::euler(0, 90, 0));
    auto& marker = marked.addComponent<game::GizmoObject>();
    marker.GizmoSize = 3;

    node.drawGizmo();
    marker.drawGizmo();
    const std::vector<DebugShape>& shapes = DebugDraw::recorded();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, DebugShape::Kind::Sphere);
    EXPECT_EQ(shapes[0].a, Vector3(1, 2, 3));
    EXPECT_EQ(shapes[0].radius, 1.0f);
    EXPECT_EQ(shapes[0].color, engine::Color::red());
    // A 2 m line along the marker's forward (+x after a quarter turn right) ...
    EXPECT_EQ(shapes[1].kind, DebugShape::Kind::Line);
    EXPECT_NEAR(shapes[1].b.x, 7.0f, 1e-5f);
    EXPECT_NEAR(shapes[1].b.z, 0.0f, 1e-5f);
    // ... and a cube turned with it, its edge the size squared.
    EXPECT_EQ(shapes[2].kind, DebugShape::Kind::Box);
    EXPECT_EQ(shapes[2].b, Vector3(9, 9, 9));
    EXPECT_EQ(shapes[2].rotation, marked.transform().rotation());
}

}  // namespace
