#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {

void collectGraphics(SceneObject& object, std::vector<UiGraphic*>& found) {
    if (!object.activeInHierarchy()) return;
    for (UiGraphic* g : object.getComponents<UiGraphic>()) {
        if (g->activeAndEnabled()) found.push_back(g);
    }
    for (Transform* child : object.transform().children()) {
        if (child->sceneObject().getComponent<Canvas>()) continue;
        collectGraphics(child->sceneObject(), found);
    }
}

}  // namespace

float Canvas::scale() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
}

Vector2 Canvas::size() const {
    const float s = scale();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

std::vector<UiGraphic*> Canvas::graphicsInDrawOrder() const {
    std::vector<UiGraphic*> found;
    collectGraphics(sceneObject(), found);
    return found;
}

std::vector<Canvas*> Canvas::inDrawOrder(const Runtime& runtime) {
    std::vector<Canvas*> canvases = runtime.findObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Canvas::onCreate() {
    sceneObject().runtime().service<EventSystem>();
}

}  // namespace engine
