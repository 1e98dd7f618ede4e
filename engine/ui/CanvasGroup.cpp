/*
 * Multiplies group alphas from an object up to its root: two groups of 0.5 give 0.25.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

float CanvasGroup::combinedAlpha(const SceneObject& object) {
    float alpha = 1;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) alpha *= g->alpha;
    }
    return alpha;
}

}  // namespace engine
