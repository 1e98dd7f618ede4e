/*
 * Loads the start scene's panel files, refuses names that clash across them, and hands out the
 * built widgets by name and type. Data passes through two stages: the constructor fills files_ and
 * registers each widget in widgets_ without an object, then assemble() builds the canvases and
 * fills the objects in. The lookups work only after that second stage, since a widget without an
 * object counts as not found. Entries of widgets_ point into files_, so that vector must not
 * change after construction.
 */
#include "scenes/StartPanels.h"

#include "engine/content/ContentError.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace scenes {
namespace {

std::string allFiles() {
    std::string list;
    for (std::string_view f : startPanelFiles) list += (list.empty() ? "" : ", ") + std::string(f);
    return list;
}

}  // namespace

StartPanels::StartPanels() {
    // All files are loaded before the loops below take addresses of elements: a later push_back
    // could move the vector's storage and leave those pointers dangling.
    for (std::string_view f : startPanelFiles) files_.push_back(PanelFile::load(f));
    std::map<std::string, const PanelFile*> canvases;
    for (const PanelFile& file : files_) {
        if (const auto [at, fresh] = canvases.emplace(file.canvasName, &file); !fresh) {
            throw engine::ContentError(file.file, "/canvas/name",
                                       "a canvas name no other start panel has (\"" +
                                           file.canvasName + "\" is also in " + at->second->file +
                                           ")");
        }
    }
    for (const PanelFile& file : files_) {
        for (const WidgetSpec* w : file.all()) {
            const PanelFile* other = nullptr;
            // Canvas names are tried first and kept out of widgets_, so a widget may not share a
            // name even with its own file's canvas. A widget name used twice in one file is caught
            // too; the message then gives that same file as the other.
            if (const auto canvas = canvases.find(w->name); canvas != canvases.end())
                other = canvas->second;
            else if (const auto [at, fresh] = widgets_.emplace(w->name, Found{w, &file}); !fresh)
                other = at->second.file;
            if (other) {
                throw engine::ContentError(file.file, w->pointer + "/name",
                                           "a name no other widget or canvas of the start scene "
                                           "has (\"" +
                                               w->name + "\" is also in " + other->file + ")");
            }
        }
    }
}

void StartPanels::assemble() {
    for (const PanelFile& file : files_) {
        const Panel panel = assemblePanel(file);
        for (const BuiltWidget& w : panel.widgets) widgets_.at(w.entry->name).object = w.object;
    }
}

const StartPanels::Found& StartPanels::find(const std::string& name) const {
    const auto it = widgets_.find(name);
    if (it == widgets_.end() || !it->second.object) {
        throw engine::ContentError(allFiles(), "/widgets",
                                   "a widget named \"" + name + "\", found none");
    }
    return it->second;
}

const StartPanels::Found& StartPanels::find(const std::string& name,
                                            std::initializer_list<WidgetType> types) const {
    const Found& found = find(name);
    std::string wanted;
    for (WidgetType t : types) {
        if (t == found.entry->type) return found;
        wanted += (wanted.empty() ? "" : " or ") + std::string(widgetTypeName(t));
    }
    throw engine::ContentError(
        found.file->file, found.entry->pointer + "/type",
        "a " + wanted + " widget for \"" + name + "\", found " + widgetTypeName(found.entry->type));
}

engine::SceneObject& StartPanels::object(const std::string& name) const {
    return *find(name).object;
}

engine::TextLabel& StartPanels::label(const std::string& name) const {
    return *find(name, {WidgetType::Text}).object->getComponent<engine::TextLabel>();
}

engine::Image& StartPanels::image(const std::string& name) const {
    // Panels and buttons carry an engine::Image as well, so all three types are accepted here.
    return *find(name, {WidgetType::Image, WidgetType::Panel, WidgetType::Button})
                .object->getComponent<engine::Image>();
}

engine::Slider& StartPanels::slider(const std::string& name) const {
    return *find(name, {WidgetType::Slider}).object->getComponent<engine::Slider>();
}

void StartPanels::refuse(const std::string& name, std::string_view member,
                         const std::string& expected) const {
    // Before assemble() has run, this lookup throws its own "found none" error in place of the
    // refusal.
    const Found& found = find(name);
    throw engine::ContentError(found.file->file, found.entry->pointer + "/" + std::string(member),
                               expected);
}

std::vector<engine::SceneObject*> StartPanels::list(const std::string& prefix, int count) const {
    std::vector<engine::SceneObject*> found;
    // ("LockButton", 3) gives LockButton0, LockButton1 and LockButton2 in that order; a gap throws
    // from object(), and a count of 0 gives an empty list.
    for (int i = 0; i < count; ++i) found.push_back(&object(prefix + std::to_string(i)));
    return found;
}

}  // namespace scenes
