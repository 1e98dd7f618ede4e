/*
 * Assembles a working start menu from code and hands its objects to the three front-end components
 * under test. The constructor registers build() as the start scene's builder and loads it; build()
 * makes the panels first, because buttons, labels and swatches are parented to them. A tap runs a
 * click handler that calls through this object into MainMenu, CarsSelection or LevelsSelection, so
 * this object must outlive the handlers' use. The helpers share nextCell_, which hands out button
 * positions, and named_, which open() and object() search.
 */
#include "tests/game/frontend/MenuScene.h"

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace frontend_test {

using engine::Color;
using engine::SceneObject;

namespace {

// Indexed in step with swatchNames: entry 2 is the hue of "Magenta". The palette and swatch loops
// run to a literal 8, so a ninth hue means changing those, the names and the price arrays too.
const std::array<Color, 8> paintHues = {Color{0.8f, 0.1f, 0.1f},    Color{0.9f, 0.8f, 0.1f},
                                        Color{0.8f, 0.1f, 0.8f},    Color{0.1f, 0.7f, 0.2f},
                                        Color{0.1f, 0.3f, 0.9f},    Color{0.5f, 0.5f, 0.5f},
                                        Color{0.05f, 0.05f, 0.05f}, Color{0.95f, 0.95f, 0.95f}};
const char* const swatchNames[] = {"Red",  "Yellow", "Magenta", "Green",
                                   "Blue", "Gray",   "Black",   "White"};

// Panel name, then the key sent to MainMenu::buttons(). The panel must be in named_ before build()
// walks this table, or object() throws. "No" and "NO" differ only by case and make two separate
// buttons.
const std::vector<std::pair<const char*, const char*>> menuKeys = {
    {"MainMenu_", "Play"},      {"MainMenu_", "Setting"},      {"MainMenu_", "Quit"},
    {"MainMenu_", "FreeCoin"},  {"MainMenu_", "Achievements"}, {"MainMenu_", "crossadd"},
    {"Garage", "Backgarage"},   {"Garage", "Customize"},       {"Customize_", "Sapray"},
    {"Customize_", "Wheel"},    {"Customize_", "Rim"},         {"Customize_", "Backcustomize"},
    {"Customize_", "Back"},     {"Setting_", "Backsetting"},   {"QiutPanel", "Yes"},
    {"QiutPanel", "No"},        {"FreeCoinBox", "NO"},         {"NotEnoughMoney", "OK"},
    {"Achievements", "Cancel"},
};

}  // namespace

// No bounds check: the index must be 0 to 7.
Color paintHue(int index) {
    return paintHues[static_cast<std::size_t>(index)];
}

// Red and green rise by a tenth per step and blue stays 0.2 above them: index 3 gives {0.3, 0.3,
// 0.5, 0.6}.
Color tintHue(int index) {
    const float shade = 0.1f * static_cast<float>(index);
    return {shade, shade, 0.2f + shade, 0.6f};
}

// Cars 0 to 7 reuse the paint palette, so car 2 is magenta. From car 8 on red is 0.3, which no
// palette hue has, and green climbs: car 9 gets {0.3, 0.3, 0.1}.
Color ownColour(int car) {
    return car < 8 ? paintHue(car) : Color{0.3f, 0.2f + 0.1f * static_cast<float>(car - 8), 0.1f};
}

// Registration order sets the build indices, so Start must be added before the levels: three
// prices put Level1 to Level3 at indices 1 to 3.
MenuScene::MenuScene(engine::Runtime& runtime, MenuLayout menuLayout)
    : rt(runtime), layout(std::move(menuLayout)), ui(runtime) {
    rt.scenes().add("Start", [this] { build(); });
    for (std::size_t i = 0; i < layout.levelPrices.size(); ++i)
        rt.scenes().add("Level" + std::to_string(i + 1),
                        [] { SceneObject::create("Level track"); });
    rt.loadSceneNow(0);
    ui.runFrames(2);  // created at the load, started in the first frame
}

// An object whose own flag is on still counts as closed while a parent is off. A misspelt name
// throws in object() instead of passing for a closed panel.
bool MenuScene::open(const std::string& name) const {
    return object(name).activeInHierarchy();
}

SceneObject& MenuScene::object(const std::string& name) const {
    auto it = named_.find(name);
    if (it == named_.end()) throw std::invalid_argument("the menu scene has no " + name);
    return *it->second;
}

std::vector<std::string> MenuScene::balanceLabels() const {
    return {menu->TotalScore_MainMenu->text, menu->TotalScore_LevelSelection->text,
            menu->TotalScore_Setting->text, menu->TotalScore_Customize->text};
}

SceneObject& MenuScene::panel(const std::string& name, SceneObject* parent, bool active) {
    SceneObject& o = SceneObject::create(name);
    if (parent) o.transform().setParent(&parent->transform(), false);
    auto& rect = o.addComponent<engine::UiRect>();
    // A shared lower-left origin lets button() use the same coordinates under whichever panel it
    // is given, the nested ColorsPanel_ included.
    rect.anchor = {0, 0};
    rect.pivot = {0, 0};
    rect.size = {1280, 720};
    o.setActive(active);
    named_[name] = &o;
    return o;
}

SceneObject& MenuScene::button(const std::string& name, SceneObject& parent,
                               std::function<void()> click) {
    // One 64 × 36 cell per button, row by row from the top left of the screen.
    const int cell = nextCell_++;
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    auto& rect = o.addComponent<engine::UiRect>();
    rect.anchor = {0, 0};
    // Column is cell % 19, row is cell / 19: cell 0 sits at (40, 700), cell 18 at (1192, 700) and
    // cell 20 at (104, 664). The size below leaves gaps of 8 and 6 units between neighbours.
    rect.anchoredPosition = {40.0f + static_cast<float>(cell % 19) * 64.0f,
                             700.0f - static_cast<float>(cell / 19) * 36.0f};
    rect.size = {56, 30};
    o.addComponent<engine::Image>();
    o.addComponent<engine::Button>().onClick.addCall(std::move(click));
    named_[name] = &o;
    return o;
}

engine::TextLabel& MenuScene::label(const std::string& name, SceneObject& parent) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    o.addComponent<engine::UiRect>();
    named_[name] = &o;
    return o.addComponent<engine::TextLabel>();
}

// Starts over on each load: cells count from 0 and names of the previous scene's objects are
// dropped. Handlers read menu, garage and levels through this object when clicked, so they reach
// the pointers set by the latest build.
void MenuScene::build() {
    nextCell_ = 0;
    named_.clear();
    SceneObject& canvas = SceneObject::create("Canvas");
    canvas.addComponent<engine::Canvas>();

    SceneObject& menuObject = SceneObject::create("Menu");
    menuObject.addComponent<engine::AudioSource>();
    menu = &menuObject.addComponent<game::MainMenu>();
    game::MainMenu& m = *menu;
    m.firstRunQualityLevel = layout.firstRunQualityLevel;
    m.clip = engine::AudioClip::synthesised("Click", "click", 0.1);
    garage = &SceneObject::create("Garage Logic").addComponent<game::CarsSelection>();
    levels = &SceneObject::create("Level Logic").addComponent<game::LevelsSelection>();

    // Panels: the ones the menu switches at start are authored on, the rest off.
    m.MainMenu_ = panel("MainMenu_", &canvas, true);
    m.LevelSelection_ = panel("LevelSelection_", &canvas, true);
    m.Setting_ = panel("Setting_", &canvas, true);
    m.Garage = panel("Garage", &canvas, true);
    m.Customize_ = panel("Customize_", &canvas, true);
    m.ColorsPanel_ = panel("ColorsPanel_", &*m.Customize_, false);
    m.TyresPanle_ = panel("TyresPanle_", &*m.Customize_, false);
    m.Rim_Panel = panel("Rim_Panel", &*m.Customize_, false);
    m.garagecuztomize = panel("garagecuztomize", &canvas, true);
    m.QiutPanel = panel("QiutPanel", &canvas, true);
    m.FreeCoinBox = panel("FreeCoinBox", &canvas, false);
    m.NotEnoughMoney = panel("NotEnoughMoney", &canvas, false);
    m.Achievements = panel("Achievements", &canvas, false);
    m.Loading = panel("Loading", &canvas, false);

    for (const auto& [where, key] : menuKeys) {
        // An owned string for the handler to keep, since C++17 lambdas can't capture a structured
        // binding. "Play" yields PlayButton, and tapping it calls buttons("Play").
        const std::string sent = key;
        button(sent + "Button", object(where), [this, sent] { menu->buttons(sent); });
    }
    m.TotalScore_MainMenu = label("TotalScore_MainMenu", *m.MainMenu_);
    m.TotalScore_LevelSelection = label("TotalScore_LevelSelection", *m.LevelSelection_);
    m.TotalScore_Setting = label("TotalScore_Setting", *m.Setting_);
    m.TotalScore_Customize = label("TotalScore_Customize", *m.Customize_);

    // Settings: three quality buttons and the sensitivity slider (its minimum above 0, which
    // counts as unset).
    for (int q = 1; q <= 3; ++q)
        button("Quality" + std::to_string(q) + "Button", *m.Setting_,
               [this, q] { menu->QualitySetting(q); });
    // Built without button(), so it takes no cell. The scene's 49 buttons fill three rows ending
    // at y = 628, well clear of the slider at y = 200.
    SceneObject& slider = SceneObject::create("sensitivity");
    slider.transform().setParent(&m.Setting_->transform(), false);
    auto& sliderRect = slider.addComponent<engine::UiRect>();
    sliderRect.anchor = {0, 0};
    sliderRect.anchoredPosition = {640, 200};
    sliderRect.size = {400, 40};
    slider.addComponent<engine::Image>();
    auto& sliderComponent = slider.addComponent<engine::Slider>();
    sliderComponent.minValue = 0.1f;
    sliderComponent.maxValue = 2.0f;
    sliderComponent.onValueChanged.addCall([this](float) { menu->EditSensitivity(); });
    named_["sensitivity"] = &slider;
    m.sensitivity = &sliderComponent;

    buildShowroom();
    buildSwatches(*m.ColorsPanel_);

    // Level selection.
    game::LevelsSelection& l = *levels;
    // One index ties a level together: panel i, price i and build index i + 1. By default
    // LevelsPanel1 goes with 1500 and the scene Level2.
    for (std::size_t i = 0; i < layout.levelPrices.size(); ++i)
        l.LevelsPanel.push_back(
            &panel("LevelsPanel" + std::to_string(i), &*m.LevelSelection_, false));
    l.purchaseAmount = layout.levelPrices;
    l.NextButton = button("NextLevelButton", *m.LevelSelection_, [this] { levels->NextLevel(); });
    l.PrevButton =
        button("PrevLevelButton", *m.LevelSelection_, [this] { levels->PreviousLevel(); });
    l.purchaseButton =
        button("LevelPurchaseButton", *m.LevelSelection_, [this] { levels->UnlockLevel(); });
    l.selectButton = button("selectButton", *m.LevelSelection_, [this] { levels->lvlSelection(); });
    l.amount = &label("amount", *m.LevelSelection_);
    button("OffAllpanelsButton", *m.MainMenu_, [this] { levels->OffAllpanels(); });
    button("BackKeyButton", *m.LevelSelection_, [this] { levels->BackKey(); });
}

// Cars, renderColr, glassColor, purchaseAmount, bodies and glasses are parallel lists indexed by
// car, so the loop has to add exactly one entry to each per car.
void MenuScene::buildShowroom() {
    game::CarsSelection& g = *garage;
    game::MainMenu& m = *menu;
    SceneObject& showroom = SceneObject::create("Showroom");
    // These lists belong to this object, not to the newly made component; without clearing, a
    // second load would append behind the old cars' materials.
    bodies.clear();
    glasses.clear();
    for (int i = 0; i < layout.cars; ++i) {
        SceneObject& car = SceneObject::create("Car" + std::to_string(i));
        car.transform().setParent(&showroom.transform(), false);
        car.setActive(false);
        named_[car.name()] = &car;
        for (const char* part : {"Body", "Glass"}) {
            SceneObject& o = SceneObject::create(part);
            o.transform().setParent(&car.transform(), false);
            // A material per part and car keeps a change to one from showing on the others. The
            // renderer and the list share the pointer, so bodyColour() and glassColour() read the
            // material the renderer was given.
            auto material = std::make_shared<engine::Material>(
                car.name() + " " + part, part[0] == 'B' ? ownColour(i) : tintHue(0));
            auto& renderer = o.addComponent<engine::MeshRenderer>();
            renderer.setSharedMaterial(material);
            (part[0] == 'B' ? g.renderColr : g.glassColor).push_back(&renderer);
            (part[0] == 'B' ? bodies : glasses).push_back(material);
        }
        g.Cars.push_back(&car);
        // Prices wrap round: with five cars and the default three prices, cars 3 and 4 cost 0 and
        // 4000. There must be at least one price if there are cars, or the remainder divides by
        // zero.
        g.purchaseAmount.push_back(
            layout.carPrices[static_cast<std::size_t>(i) % layout.carPrices.size()]);
    }
    for (int i = 0; i < layout.ownColours; ++i) g.orignalColor.push_back(ownColour(i));
    for (int i = 0; i < 8; ++i) g.CarsColor.push_back(paintHue(i));
    // Keeps entry i equal to ownColour(i) throughout, as the first eight own colours are the
    // palette. With ownColours at 10 the list grows to 10; at the default 3 this loop adds
    // nothing.
    for (int i = 8; i < layout.ownColours; ++i) g.CarsColor.push_back(ownColour(i));
    for (int i = 0; i < 8; ++i) g.glassColor_.push_back(tintHue(i));
    for (int i = 0; i < layout.propertyPanels; ++i)
        g.PropertiesPanel.push_back(
            &panel("PropertiesPanel" + std::to_string(i), &*m.Garage, false));

    // The garage goes first, so whatever CarSelection() changes is in place when the menu receives
    // "PlayG".
    g.Play_Button = button("Play_Button", *m.Garage, [this] {
        garage->CarSelection();
        menu->buttons("PlayG");
    });
    g.Customize_Button =
        button("Customize_Button", *m.Garage, [this] { menu->buttons("Customize"); });
    g.NextButton = button("NextButton", *m.Garage, [this] { garage->NextCar(); });
    g.PrevButton = button("PrevButton", *m.Garage, [this] { garage->PreviousCar(); });
    g.purchaseButton = button("CarPurchaseButton", *m.Garage, [this] { garage->UnlockCars(); });
    g.Totalamount = &label("Totalamount", *m.Garage);
}

// Makes the paint swatches in the first pass and the glass tints in the second. Colours are
// applied by name and bought by a number counted from 1, while lock objects are numbered from 0:
// the third paint swatch calls changeColor("Magenta"), and its lock, LockButton2, calls
// unlock_CarsColor("3").
void MenuScene::buildSwatches(SceneObject& colours) {
    game::CarsSelection& g = *garage;
    g.unlock_Price.assign(layout.paintPrices.begin(), layout.paintPrices.end());
    g._unlock_price.assign(layout.tintPrices.begin(), layout.tintPrices.end());
    for (int tinted = 0; tinted < 2; ++tinted) {
        for (int n = 1; n <= 8; ++n) {
            const std::string name = swatchNames[n - 1];
            SceneObject& swatch =
                button((tinted ? "Glass" : "") + name + "Button", colours, [this, name, tinted] {
                    if (tinted) {
                        garage->changeGlassColor(name);
                    } else {
                        garage->changeColor(name);
                    }
                });
            if (!tinted && n == 1) g.BtnColor_ = swatch.getComponent<engine::Image>();
            // The lock lies over its swatch and is the control that buys it; the scene holds
            // the locks shown.
            const std::string number = std::to_string(n);
            const std::string lockName =
                (tinted ? "LockButtons" : "LockButton") + std::to_string(n - 1);
            // Made without button(), so it takes no cell; as a child of the swatch it hides along
            // with it. Its size repeats the swatch's 56 × 30.
            SceneObject& lock = SceneObject::create(lockName);
            lock.transform().setParent(&swatch.transform(), false);
            auto& rect = lock.addComponent<engine::UiRect>();
            rect.size = {56, 30};
            lock.addComponent<engine::Image>();
            lock.addComponent<engine::Button>().onClick.addCall([this, number, tinted] {
                if (tinted) {
                    garage->unlock_glassColor(number);
                } else {
                    garage->unlock_CarsColor(number);
                }
            });
            named_[lockName] = &lock;
            (tinted ? g.LockButtons : g.LockButton).push_back(&lock);
        }
    }
}

}  // namespace frontend_test
