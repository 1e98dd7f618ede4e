#pragma once
// Builds a panel file's canvas and widget tree in the current runtime (see PanelFile): a canvas
// object with a canvas group that fades the whole panel, and one object per widget with its
// rect, graphic, widget components and bound calls.
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "scenes/PanelFile.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace scenes {

struct BuiltWidget {
    const WidgetSpec* entry = nullptr;  // in the PanelFile it was built from
    engine::SceneObject* object = nullptr;
};

struct Panel {
    engine::SceneObject* root = nullptr;  // holds the canvas
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* fade = nullptr;
    std::vector<BuiltWidget> widgets;  // depth first, parents before children

    // The widget built from the entry named `name`, or nullptr.
    engine::SceneObject* object(std::string_view name) const;
    // The component T on that widget, or nullptr.
    template <class T>
    T* component(std::string_view name) const {
        engine::SceneObject* o = object(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};

// Builds as one assembly; the PanelFile must outlive the assembly (bound calls are resolved at
// its end). A bound call that cannot be resolved fails the assembly with a ContentError.
Panel assemblePanel(const PanelFile& file);

}  // namespace scenes
