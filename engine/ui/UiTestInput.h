#pragma once
// Drives widgets the way a finger would, for tests: the pointers of a UiPointerInjector, with
// frames run in between, so the event system's real routing decides what happens. Every call
// runs the frames it says it runs.
#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/ui/UiPointerInjector.h"

namespace engine {

class Runtime;

class UiTestInput {
public:
    explicit UiTestInput(Runtime& runtime, double framesPerSecond = 60.0);

    // The centre (px) of the rect of the first active object named `objectName`. Throws
    // std::invalid_argument when there is no such object or it has no UiRect.
    Vector2 centreOf(std::string_view objectName) const;

    // Pointer down at the widget's centre (or at a point); runs one frame.
    void press(std::string_view objectName, int pointerId = 0);
    void pressAt(Vector2 pixels, int pointerId = 0);
    // Moves a pointer that is down; runs one frame.
    void moveTo(Vector2 pixels, int pointerId = 0);
    // Slides a pointer that is down onto the widget's centre; runs one frame.
    void moveOnto(std::string_view objectName, int pointerId = 0);
    // Lifts a pointer where it is; runs one frame.
    void release(int pointerId = 0);

    // Down and up at the widget's centre without moving: two frames.
    void tap(std::string_view objectName, int pointerId = 0);
    // Down at the widget's centre, held for `seconds` worth of frames (at least one), then up:
    // the pointer is down during round(seconds × fps) frames, plus the frame it comes up.
    void hold(std::string_view objectName, double seconds, int pointerId = 0);
    // Down at the widget's centre, then moved by `offset` px in `steps` equal moves, one frame
    // each, then lifted unless `lift` is false.
    void drag(std::string_view objectName, Vector2 offset, int steps = 10, int pointerId = 0,
              bool lift = true);

    void runFrames(int count);

private:
    void frame();

    Runtime* runtime_;
    UiPointerInjector pointers_;
    double framesPerSecond_;
};

}  // namespace engine
