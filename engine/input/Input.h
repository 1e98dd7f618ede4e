#pragma once
// What game code reads: the input of the current runtime's frame (see InputState).
#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static InputState& state();

    static bool getKey(int key) { return state().key(key); }
    static bool getKeyDown(int key) { return state().keyDown(key); }
    static bool getKeyUp(int key) { return state().keyUp(key); }

    static float getAxis(std::string_view name) { return state().axis(name); }
    static float getAxisRaw(std::string_view name) { return state().axisRaw(name); }

    static int touchCount() { return static_cast<int>(state().touches().size()); }
    // Throws std::out_of_range for an index outside 0..touchCount() − 1.
    static Touch getTouch(int index);

    // Pixels, origin bottom left, z = 0.
    static Vector3 mousePosition();
    static bool getMouseButton(int button) { return state().mouseButton(button); }
    static bool getMouseButtonDown(int button) { return state().mouseButtonDown(button); }
    static bool getMouseButtonUp(int button) { return state().mouseButtonUp(button); }

    static Vector3 acceleration() { return state().acceleration(); }
};

}  // namespace engine
