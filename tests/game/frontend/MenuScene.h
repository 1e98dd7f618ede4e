#pragma once
// A small start scene built in code: the menu's panels with their buttons (one screen cell
// each, so any open button can be tapped), the coin labels, the sensitivity slider, a showroom
// of cars with their own body and glass materials, property panels, the paint and tint
// swatches with their lock overlays on top, and the level panels. MainMenu, CarsSelection and
// LevelsSelection sit on objects that are active from the start.
//
// Buttons that no field holds are named after the key they send plus "Button" ("Play" →
// "PlayButton"); paint swatches "RedButton" … "WhiteButton" with locks "LockButton0" …
// "LockButton7"; tint swatches "GlassRedButton" … with locks "LockButtons0" ….
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/UiTestInput.h"
#include "game/frontend/CarsSelection.h"
#include "game/frontend/LevelsSelection.h"
#include "game/frontend/MainMenu.h"

namespace frontend_test {

struct MenuLayout {
    int cars = 3;
    int ownColours = 3;  // orignalColor entries
    int propertyPanels = 3;
    std::vector<int> carPrices = {0, 4000, 9000};         // coins, one per car (repeated)
    std::vector<float> levelPrices = {0, 1500, 2500.5f};  // coins, one per level
    std::array<int, 8> paintPrices = {0, 500, 600, 700, 800, 900, 1000, 1100};
    std::array<int, 8> tintPrices = {300, 400, 500, 600, 700, 800, 900, 1000};
    int firstRunQualityLevel = 0;
};

// The paint palette's hues in swatch order, and each car's own colour (car i: hue i, then
// colours of their own).
engine::Color paintHue(int index);
engine::Color tintHue(int index);
engine::Color ownColour(int car);

class MenuScene {
public:
    // Registers the start scene at build index 0 and one empty scene per level after it, loads
    // index 0 and runs the frames in which its components are created and started.
    MenuScene(engine::Runtime& runtime, MenuLayout layout = {});

    void tap(const std::string& widget) { ui.tap(widget); }
    // Whether the object of that name (active or not) is active in the hierarchy.
    bool open(const std::string& name) const;
    engine::SceneObject& object(const std::string& name) const;
    engine::Color bodyColour(int car) const { return bodies[car]->color(); }
    engine::Color glassColour(int car) const { return glasses[car]->color(); }
    // The four coin labels' texts.
    std::vector<std::string> balanceLabels() const;

    engine::Runtime& rt;
    MenuLayout layout;
    engine::UiTestInput ui;
    game::MainMenu* menu = nullptr;
    game::CarsSelection* garage = nullptr;
    game::LevelsSelection* levels = nullptr;
    std::vector<std::shared_ptr<engine::Material>> bodies, glasses;

private:
    void build();
    engine::SceneObject& panel(const std::string& name, engine::SceneObject* parent, bool active);
    engine::SceneObject& button(const std::string& name, engine::SceneObject& parent,
                                std::function<void()> click);
    engine::TextLabel& label(const std::string& name, engine::SceneObject& parent);
    void buildShowroom();
    void buildSwatches(engine::SceneObject& colours);
    int nextCell_ = 0;
    std::map<std::string, engine::Ref<engine::SceneObject>> named_;
};

}  // namespace frontend_test
