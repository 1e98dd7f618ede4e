#pragma once
// A scene-object template: a factory that assembles a fresh tree and returns its root.
// Instantiating runs creation as a scene load does (the whole tree first, then callbacks).
#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    std::string name;
    std::function<SceneObject&()> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
