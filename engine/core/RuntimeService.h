#pragma once
// An engine system that takes part in the frame (input backend, physics world, UI events,
// renderer). Services are owned by the runtime and called in the order they were added.
#include <vector>

#include "engine/core/GuiEvent.h"

namespace engine {

class Runtime;

class RuntimeService {
public:
    virtual ~RuntimeService() = default;
    virtual void beginFrame() {}  // 1: fill this frame's input
    virtual void physicsStep(double /*fixedStep*/) {
    }                           // 4: advance the world one step, report contacts
    virtual void uiEvents() {}  // 5: route pointer events to widgets
    virtual void guiEvents(std::vector<GuiEvent>& /*events*/) {}  // 5: this frame's, in order
    virtual void afterLateUpdate() {}  // 8: work that needs the frame's updates done
    virtual void render() {}           // 9: draw (windowed builds)
    virtual void endFrame() {}         // 11: after destroys and loads
    virtual void sceneUnloading() {}   // before a scene's objects are destroyed
};

}  // namespace engine
