#pragma once
// The root of a UI tree. Its children are laid out in canvas units of a fixed reference
// resolution; the canvas scales them to the screen by the largest factor that keeps the whole
// reference area visible, so the screen spans at least 1280 × 720 canvas units.
// Canvas unit (0, 0) is the bottom left pixel of the screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Runtime;
class UiGraphic;

class Canvas final : public Component {
public:
    Vector2 referenceResolution{1280, 720};  // canvas units
    int sortOrder = 0;  // higher canvases draw above lower ones and are hit first

    // Pixels per canvas unit: min(screen width / reference width, screen height / reference
    // height).
    float scale() const;
    // The screen's extent in canvas units.
    Vector2 size() const;

    // This canvas's active, enabled graphics, bottom first: depth first through the tree,
    // parents before children, siblings in order. Nested canvases are left to themselves.
    // The list is kept until the scene's shape changes (Runtime::structureVersion).
    const std::vector<UiGraphic*>& graphicsInDrawOrder() const;
    // The runtime's active canvases, bottom first (by sort order, then creation order).
    static std::vector<Canvas*> inDrawOrder(const Runtime& runtime);

    // Makes sure the runtime routes pointer events.
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    mutable std::vector<UiGraphic*> graphics_;
    mutable std::uint64_t graphicsVersion_ = 0;
    mutable bool graphicsCached_ = false;
};

}  // namespace engine
