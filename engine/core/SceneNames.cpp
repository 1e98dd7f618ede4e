/*
 * Builds an object's path by walking up its parents, and scans the runtime's objects for a
 * repeated active name. The scan throws at the first clash, with both paths to tell the two
 * objects apart.
 */
#include "engine/core/SceneNames.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/Runtime.h"

namespace engine {

std::string hierarchyPath(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void refuseSharedActiveNames(const Runtime& runtime) {
    std::unordered_map<std::string_view, const SceneObject*> seen;
    for (const auto& o : runtime.objects()) {
        if (!o->alive() || !o->activeInHierarchy() || o->persistent()) continue;
        // The keys are views into the objects' own names, so no object may be renamed meanwhile.
        const auto [it, added] = seen.emplace(o->name(), o.get());
        if (added) continue;
        throw std::runtime_error("scene \"" + runtime.activeSceneName() +
                                 "\" has two active objects named \"" + o->name() + "\" (" +
                                 hierarchyPath(*it->second) + " and " + hierarchyPath(*o) +
                                 "); an active object's name must be its own");
    }
}

}  // namespace engine
