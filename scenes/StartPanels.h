#pragma once
// The start scene's panel files, read and checked together, and their widgets by name once
// built. Every widget name is used once across all the files, so a scenario or a binding that
// names one means exactly that widget, whichever panels are open.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/Panel.h"
#include "scenes/PanelFile.h"

namespace engine {
class Image;
class Slider;
class TextLabel;
}  // namespace engine

namespace scenes {

inline constexpr std::string_view startPanelFiles[] = {
    "ui/start_main.json",   "ui/start_garage.json",   "ui/start_customize.json",
    "ui/start_levels.json", "ui/start_settings.json", "ui/start_overlays.json"};

class StartPanels {
public:
    // Reads every file; a bad one, or a name a second file uses again, throws
    // engine::ContentError with that file and the value's pointer.
    StartPanels();
    StartPanels(const StartPanels&) = delete;
    StartPanels& operator=(const StartPanels&) = delete;

    // Builds the canvases in the current runtime (inside the caller's assembly); this object
    // must outlive that assembly.
    void assemble();

    // The built widget of that name and type; none, or another type, throws a ContentError
    // naming the file (or, for none, every start panel file).
    engine::SceneObject& object(const std::string& name) const;
    engine::TextLabel& label(const std::string& name) const;
    engine::Image& image(const std::string& name) const;
    engine::Slider& slider(const std::string& name) const;
    // Refuses a member of the named widget: a ContentError with its file and pointer.
    [[noreturn]] void refuse(const std::string& name, std::string_view member,
                             const std::string& expected) const;
    // Widgets `prefix` + 0 … `prefix` + (count − 1).
    std::vector<engine::SceneObject*> list(const std::string& prefix, int count) const;

private:
    struct Found {
        const WidgetSpec* entry = nullptr;
        const PanelFile* file = nullptr;
        engine::SceneObject* object = nullptr;
    };
    const Found& find(const std::string& name) const;
    const Found& find(const std::string& name, std::initializer_list<WidgetType> types) const;

    std::vector<PanelFile> files_;
    std::map<std::string, Found, std::less<>> widgets_;
};

}  // namespace scenes
