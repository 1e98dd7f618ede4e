#pragma once
// What a runtime holds at one moment, counted: what a scene load must give back when the
// scene goes (objects, components, bodies, colliders, routines, delayed calls, audio sources,
// and with a window the renderer's GL objects).
#include <cstddef>
#include <map>
#include <string>

namespace engine {
class Runtime;
}

namespace reliability {

struct SceneCensus {
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t bodies = 0;
    std::size_t colliders = 0;
    std::size_t bulletObjects = 0;
    std::size_t routines = 0;
    std::size_t delayedCalls = 0;
    std::size_t audioSources = 0;  // components, on or off
    std::size_t playingSources = 0;
    std::size_t glMeshes = 0;                  // with a window: meshes with a GL copy
    std::size_t glTextLines = 0;               // with a window: text lines with a texture
    std::map<std::string, int> objectsByName;  // to tell what was left behind

    static SceneCensus take(const engine::Runtime& runtime);
    bool operator==(const SceneCensus&) const = default;
    std::string describe() const;
    // "objects 812 -> 815, routines 3 -> 4 (Spark +3)": the counts that differ from
    // `baseline`, and the names of the objects whose number changed.
    std::string differences(const SceneCensus& baseline) const;
};

}  // namespace reliability
