/*
 * Routes each submitted shape to the installed sink or, without one, to a list that is emptied
 * when the frame number changes.
 */
#include "engine/core/DebugDraw.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

DebugDrawSink* sink = nullptr;
std::vector<DebugShape> shapes;
std::uint64_t shapesFrame = 0;

std::uint64_t currentFrame() {
    // Without a runtime the frame stays 0, so shapes gather until they are cleared.
    return Runtime::hasCurrent() ? Runtime::current().frameCount() : 0;
}

// Shapes last one frame: the list belongs to the frame it was drawn in.
void startFrameIfNew() {
    const std::uint64_t frame = currentFrame();
    if (frame != shapesFrame) {
        shapes.clear();
        shapesFrame = frame;
    }
}

}  // namespace

void DebugDraw::setEnabled(bool on) {
    enabled_ = on;
    if (!on) clear();
}

void DebugDraw::setSink(DebugDrawSink* s) {
    sink = s;
}

void DebugDraw::submit(const DebugShape& shape) {
    if (sink) {
        sink->draw(shape);
        return;
    }
    startFrameIfNew();
    shapes.push_back(shape);
}

const std::vector<DebugShape>& DebugDraw::recorded() {
    // Drops an earlier frame's shapes even if nothing was drawn since. The returned reference
    // follows later changes to the list.
    startFrameIfNew();
    return shapes;
}

void DebugDraw::clear() {
    shapes.clear();
}

}  // namespace engine
