#pragma once
// A 1280×720 screen with one canvas, widgets placed by their centre in canvas units, and a
// pointer-handler that writes every event it receives to a shared log.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"

namespace testing_support {

class PointerLog : public engine::Behaviour, public engine::PointerHandler {
public:
    explicit PointerLog(std::vector<std::string>& log) : log_(&log) {}
    void onPointerDown(const engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { note("up", e); }
    void onPointerClick(const engine::PointerEvent& e) override { note("click", e); }
    void onDrag(const engine::PointerEvent& e) override { note("drag", e); }
    void onEndDrag(const engine::PointerEvent& e) override { note("endDrag", e); }

    std::vector<engine::PointerEvent> events;

private:
    void note(const char* what, const engine::PointerEvent& e) {
        log_->push_back(name() + "." + what);
        events.push_back(e);
    }
    std::vector<std::string>* log_;
};

struct UiScene {
    engine::Runtime rt;
    std::vector<std::string> log;
    engine::UiTestInput ui{rt};
    engine::SceneObject& canvasObject = engine::SceneObject::create("Canvas");
    engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>();

    // An image with a rect centred at `centre` (canvas units from the parent's bottom left).
    engine::SceneObject& image(const std::string& name, engine::Vector2 centre,
                               engine::Vector2 size = {100, 100},
                               engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = placed(name, centre, size, parent);
        o.addComponent<engine::Image>();
        return o;
    }
    // A text label with a rect centred at `centre`.
    engine::TextLabel& label(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                             engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = placed(name, centre, size, parent);
        return o.addComponent<engine::TextLabel>();
    }
    // An image that logs the pointer events it takes.
    PointerLog& widget(const std::string& name, engine::Vector2 centre,
                       engine::Vector2 size = {100, 100}, engine::SceneObject* parent = nullptr) {
        return image(name, centre, size, parent).addComponent<PointerLog>(log);
    }
    engine::SceneObject& placed(const std::string& name, engine::Vector2 centre,
                                engine::Vector2 size, engine::SceneObject* parent) {
        engine::SceneObject& o = engine::SceneObject::create(name);
        o.transform().setParent(&(parent ? *parent : canvasObject).transform(), false);
        auto& rect = o.addComponent<engine::UiRect>();
        rect.anchor = {0, 0};
        rect.anchoredPosition = centre;
        rect.size = size;
        return o;
    }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
};

}  // namespace testing_support
