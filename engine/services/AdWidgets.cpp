/*
 * Builds the scene objects that the ad overlay and the banner share. canvasRoot() makes the top
 * object, rect() hangs a placed child under a parent, and label() is a centred rect() with text on
 * it.
 */
#include "engine/services/AdWidgets.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace engine::ad_widgets {

SceneObject& canvasRoot(Runtime& runtime, const std::string& name, int sortOrder) {
    SceneObject& root = runtime.createObject(name);
    runtime.keepAcrossLoads(root);
    // Switched off before the canvas is added, so nothing shows until the owner activates the
    // root.
    root.setActive(false);
    root.addComponent<Canvas>().sortOrder = sortOrder;
    return root;
}

SceneObject& rect(Runtime& runtime, const std::string& name, SceneObject& parent, Vector2 anchor,
                  Vector2 pivot, Vector2 position, Vector2 size) {
    SceneObject& o = runtime.createObject(name);
    o.transform().setParent(&parent.transform(), false);
    auto& r = o.addComponent<UiRect>();
    r.anchor = anchor;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.size = size;
    return o;
}

TextLabel& label(Runtime& runtime, const std::string& name, SceneObject& parent, Vector2 size,
                 const std::string& text, float fontSize, Color color) {
    // Centred in the parent with the size passed in; the parent's own size is not looked up.
    SceneObject& o = rect(runtime, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    auto& l = o.addComponent<TextLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    return l;
}

}  // namespace engine::ad_widgets
