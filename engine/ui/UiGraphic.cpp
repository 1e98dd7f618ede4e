/*
 * Looks up the rectangle and combines the alphas afresh on each call, caching neither.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiRect* UiGraphic::rect() const {
    return getComponent<UiRect>();
}

float UiGraphic::drawnAlpha() const {
    return color.a * CanvasGroup::combinedAlpha(sceneObject());
}

}  // namespace engine
