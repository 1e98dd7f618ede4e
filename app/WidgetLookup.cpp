/*
 * Finds scene objects by exact name, counting live matches as active or inactive, and turns those
 * counts into one object, a message or a StepFailure.
 */
#include "app/WidgetLookup.h"

#include "app/ScenarioJson.h"
#include "app/StepFailure.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace app {

std::string NameLookup::problem(std::string_view name) const {
    const std::string quoted = inQuotes(name);
    // This test must come first, since an unknown name also has no active objects.
    if (!known()) return "no object named " + quoted + " in the loaded scenes";
    if (active == 0) return quoted + " is inactive";
    if (active > 1) return std::to_string(active) + " active objects are named " + quoted;
    return {};
}

NameLookup lookUpName(const engine::Runtime& runtime, std::string_view name) {
    NameLookup found;
    for (const auto& object : runtime.objects()) {
        if (!object->alive() || object->name() != name) continue;
        if (object->activeInHierarchy()) {
            if (++found.active == 1) found.object = object.get();
        } else {
            ++found.inactive;
        }
    }
    // Drops the first match once a second is counted, so callers need test only the pointer.
    // Inactive namesakes do not matter: one active and three inactive still resolve.
    if (found.active != 1) found.object = nullptr;
    return found;
}

engine::SceneObject& activeObject(const engine::Runtime& runtime, std::string_view name) {
    const NameLookup found = lookUpName(runtime, name);
    if (!found.object) throw StepFailure(found.known() ? 1 : 2, found.problem(name));
    return *found.object;
}

}  // namespace app
