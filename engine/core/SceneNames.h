#pragma once
// Names address objects (content bindings, scenario files, lookups), so two active objects of a
// scene never share one. Inactive objects may: only one of them can be switched on at a time
// by a name lookup anyway, and panels keep spare copies switched off.
#include <string>

namespace engine {

class Runtime;
class SceneObject;

// Throws std::runtime_error when two active objects of the loaded scene (objects kept across
// loads belong to no scene and are left out) share a name, naming it, both objects' paths and
// the scene.
void refuseSharedActiveNames(const Runtime& runtime);

// "Canvas/Panel/Button": the object's name after its parents' names.
std::string hierarchyPath(const SceneObject& object);

}  // namespace engine
