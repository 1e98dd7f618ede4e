/*
 * Collects a canvas's graphics, relates screen pixels to canvas units and keeps each runtime's
 * enabled canvases in a CanvasList. onEnable and onDisable maintain that list, and inDrawOrder
 * sorts a copy of it. Both orders run bottom first, so EventSystem walks them backwards to hit the
 * topmost widget.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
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
        // Only children are tested, so the canvas the walk starts from does not exclude itself.
        if (child->sceneObject().getComponent<Canvas>()) continue;
        collectGraphics(child->sceneObject(), found);
    }
}

// The runtime's active canvases in creation order, so finding them never scans the scene.
struct CanvasList : RuntimeService {
    explicit CanvasList(Runtime&) {}
    std::vector<Canvas*> enabled;
};

}  // namespace

float Canvas::scale() const {
    // Without a usable reference area one unit is one pixel, and nothing divides by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // With a 1280 × 720 reference, a 2400 × 1080 screen gives min(1.875, 1.5) = 1.5, so size() is
    // 1600 × 720 units.
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
}

Vector2 Canvas::size() const {
    const float s = scale();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const std::vector<UiGraphic*>& Canvas::graphicsInDrawOrder() const {
    // Pointer routing asks for the widgets every frame a finger is down, and drawing every
    // frame: collect them again only when the scene's shape changed.
    const std::uint64_t version = sceneObject().runtime().structureVersion();
    // The flag is needed beside the version: graphicsVersion_ starts at 0, which alone could pass
    // for a filled cache.
    if (!graphicsCached_ || graphicsVersion_ != version) {
        graphics_.clear();
        collectGraphics(sceneObject(), graphics_);
        graphicsVersion_ = version;
        graphicsCached_ = true;
    }
    return graphics_;
}

std::vector<Canvas*> Canvas::inDrawOrder(const Runtime& runtime) {
    const CanvasList* list = runtime.findService<CanvasList>();
    std::vector<Canvas*> canvases = list ? list->enabled : std::vector<Canvas*>{};
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Canvas::onCreate() {
    sceneObject().runtime().service<EventSystem>();
}

void Canvas::onEnable() {
    std::vector<Canvas*>& enabled = sceneObject().runtime().service<CanvasList>().enabled;
    // Placed by creation order, so a canvas switched off and on returns to its old place among
    // those of equal sortOrder.
    const auto at = std::upper_bound(
        enabled.begin(), enabled.end(), this,
        [](const Canvas* a, const Canvas* b) { return a->creationOrder() < b->creationOrder(); });
    enabled.insert(at, this);
}

void Canvas::onDisable() {
    std::erase(sceneObject().runtime().service<CanvasList>().enabled, this);
}

}  // namespace engine
