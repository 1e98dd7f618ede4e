#pragma once
// Debug drawing of lines, spheres and boxes for one frame. Off by default and then free:
// every call tests the inline flag first, and callers that build something to draw test
// DebugDraw::enabled() before building it.
//
//   if (DebugDraw::enabled()) DebugDraw::line(hit.point, hit.point + hit.normal, Color::green());
//
// A renderer installs a sink and draws what it receives in the frame it receives it. With no
// sink the shapes are recorded: recorded() holds the current frame's shapes, so tests can read
// what a component drew (a new frame starts a new list).
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct DebugShape {
    enum class Kind { Line, Sphere, WireSphere, Box };
    Kind kind = Kind::Line;
    Vector3 a;            // line start, sphere or box centre
    Vector3 b;            // line end, box size (m, full extents)
    float radius = 0;     // spheres, m
    Quaternion rotation;  // boxes
    Color color;
};

class DebugDrawSink {
public:
    virtual ~DebugDrawSink() = default;
    virtual void draw(const DebugShape& shape) = 0;
};

class DebugDraw {
public:
    static bool enabled() { return enabled_; }
    static void setEnabled(bool on);
    // The renderer's sink, or nullptr to record instead. Not owned.
    static void setSink(DebugDrawSink* sink);

    static void line(Vector3 from, Vector3 to, Color color = Color::white()) {
        if (enabled_) submit({DebugShape::Kind::Line, from, to, 0, {}, color});
    }
    static void ray(Vector3 from, Vector3 direction, Color color = Color::white()) {
        if (enabled_) submit({DebugShape::Kind::Line, from, from + direction, 0, {}, color});
    }
    static void sphere(Vector3 centre, float radius, Color color = Color::white()) {
        if (enabled_) submit({DebugShape::Kind::Sphere, centre, {}, radius, {}, color});
    }
    static void wireSphere(Vector3 centre, float radius, Color color = Color::white()) {
        if (enabled_) submit({DebugShape::Kind::WireSphere, centre, {}, radius, {}, color});
    }
    static void box(Vector3 centre, Vector3 size, Quaternion rotation = Quaternion::identity(),
                    Color color = Color::white()) {
        if (enabled_) submit({DebugShape::Kind::Box, centre, size, 0, rotation, color});
    }

    // The shapes drawn in the current frame while no sink is installed.
    static const std::vector<DebugShape>& recorded();
    static void clear();

private:
    static void submit(const DebugShape& shape);
    inline static bool enabled_ = false;
};

}  // namespace engine
