#pragma once
// Scenario names are scene object names: a name means the one active object of that name in
// the loaded scenes. These lookups say how a name stands, so a step can tell a misspelt name
// (no object at all) from a game that left the widget inactive or doubled it.
#include <string>
#include <string_view>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace app {

struct NameLookup {
    engine::SceneObject* object = nullptr;  // the one active object, if there is exactly one
    int active = 0;                         // active objects of that name
    int inactive = 0;                       // inactive ones
    bool known() const { return active + inactive > 0; }
    // Why `object` is empty, for messages; empty when it is set.
    std::string problem(std::string_view name) const;
};

NameLookup lookUpName(const engine::Runtime& runtime, std::string_view name);

// The one active object of that name, or a StepFailure: exit 2 for a name no loaded object has,
// 1 for one that is inactive or doubled.
engine::SceneObject& activeObject(const engine::Runtime& runtime, std::string_view name);

}  // namespace app
