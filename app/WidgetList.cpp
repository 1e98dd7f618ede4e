/*
 * Loads one scene and prints its UI objects as a table. The run resolves the requested scene,
 * opens the store, fixes the screen size and loads the scene, in that order. The table is then
 * built by walking the runtime's objects, with small helpers that read components to fill the
 * cells. No frame is run between loading and listing, so the rows show the state the load left.
 */
#include "app/WidgetList.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "app/StoreOpening.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WidgetKind.h"
#include "scenes/BuildScenes.h"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vector2;

// Whole numbers without a fraction, others to a tenth.
std::string number(float value) {
    // Rounding comes first, so the choice of format sees the rounded value: 12.96 becomes 13.0 and
    // prints "13", while 12.06 becomes 12.1 and prints "12.1".
    const float tenths = std::round(value * 10) / 10;
    char buffer[32];
    const int written = std::abs(tenths - std::round(tenths)) < 1e-4f
                            ? std::snprintf(buffer, sizeof buffer, "%.0f", tenths)
                            : std::snprintf(buffer, sizeof buffer, "%.1f", tenths);
    return std::string(buffer, static_cast<std::size_t>(written));
}

std::string pair(Vector2 v, const char* between) {
    return number(v.x) + between + number(v.y);
}

std::string typeOf(const SceneObject& o) {
    // The order decides for an object with several components: an explicit kind beats them all,
    // and a button that also has an image is a "button" because Button is tested before Image.
    if (const auto* kind = o.getComponent<engine::WidgetKind>()) return kind->kind;
    if (o.getComponent<engine::Canvas>()) return "canvas";
    if (o.getComponent<engine::TextLabel>()) return "text";
    if (o.getComponent<engine::Button>()) return "button";
    if (o.getComponent<engine::Slider>()) return "slider";
    if (o.getComponent<engine::Image>()) return "image";
    if (o.getComponent<engine::CanvasGroup>()) return "group";
    return "rect";
}

std::string activeText(const SceneObject& o) {
    if (o.activeInHierarchy()) return "yes";
    // Being on itself yet inactive in the hierarchy means an ancestor is off; plain "no" means the
    // object itself is off, whatever its ancestors are.
    return o.activeSelf() ? "no (parent)" : "no";
}

// What a button's click and a slider's change call.
std::string calls(const SceneObject& o) {
    std::string text;
    // Appends to the shared text, so a button's calls come before a slider's on the same object.
    // Descriptions "A" and "" give "A; (bound in code)".
    const auto add = [&text](const std::vector<std::string>& descriptions) {
        for (const std::string& d : descriptions)
            text += (text.empty() ? "" : "; ") + (d.empty() ? std::string("(bound in code)") : d);
    };
    if (const auto* button = o.getComponent<engine::Button>()) add(button->onClick.descriptions());
    if (const auto* slider = o.getComponent<engine::Slider>())
        add(slider->onValueChanged.descriptions());
    return text;
}

}  // namespace

std::optional<int> findScene(const engine::SceneList& scenes, const std::string& which) {
    int index = 0;
    const char* end = which.data() + which.size();
    // The whole text must parse as a number to count as an index: "8" does, "8b" is looked up as a
    // name. An index the list lacks is not retried as a name, but a number too large for an int
    // is.
    if (auto [ptr, ec] = std::from_chars(which.data(), end, index); ec == std::errc() && ptr == end)
        return scenes.has(index) ? std::optional<int>(index) : std::nullopt;
    return scenes.indexOf(which);
}

std::string widgetTable(const engine::Runtime& runtime) {
    std::string table =
        "| name | parent | type | active | centre | size | calls |\n"
        "| --- | --- | --- | --- | --- | --- | --- |\n";
    for (const auto& object : runtime.objects()) {
        const SceneObject& o = *object;
        if (!o.alive()) continue;
        const auto* rect = o.getComponent<engine::UiRect>();
        const auto* canvas = o.getComponent<engine::Canvas>();
        if (!rect && !canvas) continue;
        Vector2 centre, size;
        if (rect) {
            // The centre is in screen pixels and is divided by the scale to match the size, which
            // is already in canvas units: at scale 2, (640, 360) becomes (320, 180).
            const float scale = rect->screenScale();
            centre = rect->screenCentre() * (1 / scale);
            size = rect->size;
        } else {
            // A canvas without a rect starts at the origin, so its centre is half its size: 1280 ×
            // 720 gives 640, 360.
            size = canvas->size();
            centre = size * 0.5f;
        }
        const SceneObject* parent = o.parent();
        table += "| " + o.name() + " | " + (parent ? parent->name() : "") + " | " + typeOf(o) +
                 " | " + activeText(o) + " | " + pair(centre, ", ") + " | " + pair(size, " × ") +
                 " | " + calls(o) + " |\n";
    }
    return table;
}

int runListWidgets(const Options& options) {
    engine::Runtime runtime;
    scenes::registerScenes(runtime);
    // The option must be set, as it is read unchecked. Resolving the scene before opening the
    // store lets an unknown name return 2 without touching the data directory.
    const std::optional<int> index = findScene(runtime.scenes(), *options.listWidgets);
    if (!index) {
        std::string known;
        for (int i = 0; i < runtime.scenes().count(); ++i)
            known += (i ? ", " : "") + std::to_string(i) + " " + runtime.scenes().name(i);
        std::cerr << "sideslip: --list-widgets: no scene \"" << *options.listWidgets
                  << "\" in the build (there are: " << known << ")\n";
        return 2;
    }
    // Kept until the function returns, so the scene loads and is listed with this store as the
    // current one.
    const std::unique_ptr<engine::ProgressStore> store = openProgressStore(options);
    if (!store) return 1;
    engine::Screen::setSize(1280, 720);  // canvas units are pixels on the reference screen
    try {
        runtime.loadSceneNow(*index);
    } catch (const std::exception& e) {
        std::cerr << "sideslip: the scene \"" << runtime.scenes().name(*index)
                  << "\" failed to load: " << e.what() << "\n";
        return 1;
    }
    std::cout << "Widgets of scene " << *index << " \"" << runtime.scenes().name(*index)
              << "\" as assembled (canvas units on the 1280 × 720 reference screen, origin "
                 "bottom left):\n\n"
              << widgetTable(runtime);
    return 0;
}

}  // namespace app
