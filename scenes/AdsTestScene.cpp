#include "scenes/AdsTestScene.h"

#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManager.h"
#include "game/ads/testingads.h"
#include "game/progress/ExitDemo.h"

namespace scenes {
namespace {

using engine::SceneObject;

SceneObject& box(const std::string& name, SceneObject& parent, engine::Vector2 position,
                 engine::Vector2 size, engine::Color color) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    auto& rect = o.addComponent<engine::UiRect>();
    rect.anchoredPosition = position;
    rect.size = size;
    o.addComponent<engine::Image>().color = color;
    return o;
}

void testButton(SceneObject& panel, game::testingads& ads, const std::string& operation,
                const std::string& caption, float x, void (game::testingads::*call)()) {
    constexpr engine::Vector2 size{260, 90};  // canvas units
    SceneObject& button = box(operation + "Button", panel, {x, 0}, size, {0.85f, 0.85f, 0.9f, 1});
    button.addComponent<engine::Button>().onClick.addCall(
        [panelAds = engine::Ref<game::testingads>(&ads), call] { (panelAds.get().*call)(); });
    SceneObject& text = SceneObject::create(operation + "ButtonText");
    text.transform().setParent(&button.transform(), false);
    text.addComponent<engine::UiRect>().size = size;
    auto& label = text.addComponent<engine::TextLabel>();
    label.text = caption;
    label.color = {0.1f, 0.1f, 0.12f, 1};
}

}  // namespace

void assembleAdsTestScene() {
    const auto identifiers = engine::contentPath(game::testAdIdsFile);
    engine::Runtime::current().assemble([&] {
        SceneObject::create("AdsManager")
            .addComponent<game::AdsManager>()
            .loadIdentifiers(identifiers);

        SceneObject& canvas = SceneObject::create("AdsTestCanvas");
        canvas.addComponent<engine::Canvas>();
        SceneObject& panel = box("AdsTestPanel", canvas, {}, {1200, 200}, {0.15f, 0.15f, 0.2f, 1});
        auto& ads = panel.addComponent<game::testingads>();
        testButton(panel, ads, "showvideoadd", "VIDEO", -435, &game::testingads::showvideoadd);
        testButton(panel, ads, "showfullscreenadd", "FULLSCREEN", -145,
                   &game::testingads::showfullscreenadd);
        testButton(panel, ads, "showbaner", "SHOW BANNER", 145, &game::testingads::showbaner);
        testButton(panel, ads, "hidebaner", "HIDE BANNER", 435, &game::testingads::hidebaner);

        SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
    });
}

}  // namespace scenes
