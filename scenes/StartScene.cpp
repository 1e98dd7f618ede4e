/*
 * Builds the start scene by creating its components and pointing their fields at the panels'
 * widgets, the showroom's cars and the loaded prices and colours. assembleStartScene() loads the
 * content first, then builds the showroom and the panels, and after them calls buildComponents(),
 * whose wire functions look widgets up by name. A widget that is absent or of the wrong type
 * therefore stops the build during the wiring, with an error naming it. The one variable kept
 * between builds is the first-run quality level.
 */
#include "scenes/StartScene.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdCallBacks.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsController.h"
#include "game/boot/InitializeAds.h"
#include "game/frontend/CalibrationSettings.h"
#include "game/frontend/CarsSelection.h"
#include "game/frontend/LevelsSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuBanner.h"
#include "game/frontend/Music.h"
#include "game/frontend/PlayClip.h"
#include "game/frontend/ShareGameLink.h"
#include "game/frontend/Sound.h"
#include "game/frontend/SteeringPreview.h"
#include "game/level/ControlsAssigning.h"
#include "game/level/WheelsChange.h"
#include "game/progress/ExitDemo.h"
#include "game/vehicle/controls/SteeringCalibration.h"
#include "scenes/BuildScenes.h"
#include "scenes/Economy.h"
#include "scenes/GarageContent.h"
#include "scenes/MenuMusic.h"
#include "scenes/Showroom.h"
#include "scenes/StartPanels.h"

namespace scenes {
namespace {

using engine::SceneObject;
using Calibration = game::SteeringCalibration;

// Index i names swatch i + 1 and forms its widget names, so "Yellow" leads to YellowButton and
// GlassYellowButton. Reordering the names would pair the buttons with other colours and prices,
// and Economy::swatchCount may not exceed the eight entries.
constexpr const char* swatchNames[] = {"Red",  "Yellow", "Magenta", "Green",
                                       "Blue", "Gray",   "Black",   "White"};

// wireMenu() copies this into the menu, so a level set after the scene was built reaches only the
// next build.
int firstRunQuality = 0;

// Suits a component that needs no companion on its object. Those that go with an AudioSource are
// created step by step in buildComponents(), so that the source can be added first.
template <class T>
T& on(const char* objectName) {
    return SceneObject::create(objectName).addComponent<T>();
}

std::shared_ptr<engine::AudioClip> click() {
    return engine::AudioClip::synthesised("Click", "click", 0.05);
}

// A slider of the steering calibration: every value it can store is one the steering accepts,
// so moving it never stores a value the controls would refuse.
engine::Slider& calibrationSlider(const StartPanels& p, const std::string& name, float min,
                                  float max) {
    engine::Slider& slider = p.slider(name);
    // A range equal to the limits or narrower passes; one that reaches beyond them is refused.
    // With limits 0 to 1, a slider from 0.2 to 0.8 is accepted, and one from 0 to 1.5 is refused
    // at its maxValue.
    if (slider.minValue < min) {
        p.refuse(name, "minValue",
                 "a minimum of at least " + std::to_string(min) + ", found " +
                     std::to_string(slider.minValue));
    }
    if (slider.maxValue > max) {
        p.refuse(name, "maxValue",
                 "a maximum of at most " + std::to_string(max) + ", found " +
                     std::to_string(slider.maxValue));
    }
    return slider;
}

// Looks the widget up by name alone, so its type does not matter; a missing name still throws.
engine::UiRect* rectOf(const StartPanels& p, const std::string& name) {
    return p.object(name).getComponent<engine::UiRect>();
}

// 0 gives "FREE" and 250 gives "250".
std::string priceText(int coins) {
    return coins == 0 ? "FREE" : std::to_string(coins);
}

void wireMenu(game::MainMenu& m, const StartPanels& p, const Showroom& showroom) {
    m.MainMenu_ = p.object("MainMenu_");
    m.LevelSelection_ = p.object("LevelSelection_");
    m.Setting_ = p.object("Setting_");
    m.Customize_ = p.object("Customize_");
    m.ColorsPanel_ = p.object("ColorsPanel_");
    m.TyresPanle_ = p.object("TyresPanle_");
    m.Loading = p.object("Loading");
    // The one scene object here that comes from the showroom, since the paint booth is part of the
    // room and not of a panel.
    m.garagecuztomize = showroom.paintBooth;
    m.QiutPanel = p.object("QiutPanel");
    m.FreeCoinBox = p.object("FreeCoinBox");
    m.Rim_Panel = p.object("Rim_Panel");
    m.NotEnoughMoney = p.object("NotEnoughMoney");
    m.Achievements = p.object("Achievements");
    m.Garage = p.object("Garage");
    m.TotalScore_MainMenu = p.label("TotalScore_MainMenu");
    m.TotalScore_LevelSelection = p.label("TotalScore_LevelSelection");
    m.TotalScore_Setting = p.label("TotalScore_Setting");
    m.TotalScore_Customize = p.label("TotalScore_Customize");
    // Its minimum is above 0 (the calibration's least), since the menu takes a stored 0 for
    // "never set" and puts the slider back to 1.
    m.sensitivity = &calibrationSlider(p, "sensitivity", Calibration::sensitivityMin,
                                       Calibration::sensitivityMax);
    m.clip = click();
    m.firstRunQualityLevel = firstRunQuality;
}

void wireCalibration(game::CalibrationSettings& c, const StartPanels& p) {
    // Taken without a range check because wireMenu(), called later in the same build, checks the
    // limits of this slider.
    c.sensitivity = &p.slider("sensitivity");
    c.steeringDeadZone = &calibrationSlider(p, "steeringDeadZone", 0, Calibration::deadZoneMax);
    c.steeringCurve = &calibrationSlider(p, "steeringCurve", 0, Calibration::curveMax);
    c.tiltCentreText = &p.label("tiltCentreText");
    c.mirroredLayoutText = &p.label("mirroredLayoutText");

    // Goes on the widget itself instead of a new object, because that widget is what receives the
    // finger. It refers back to the calibration component, which the caller has already added.
    auto& preview = p.object("SteeringPreview").addComponent<game::SteeringPreview>();
    preview.settings = &c;
    preview.bar = rectOf(p, "SteeringPreviewBar");
    preview.outputFill = rectOf(p, "SteeringPreviewOutput");
    preview.inputMarker = rectOf(p, "SteeringPreviewInput");
    preview.wheel = rectOf(p, "SteeringPreviewWheel");
    preview.readout = &p.label("SteeringPreviewText");
}

void wireGarage(game::CarsSelection& g, const StartPanels& p, const Showroom& showroom,
                const GarageContent& garage, const Economy& economy) {
    // The roster decides how many property panels are needed: a new car also needs a
    // PropertiesPanel with the next number and its five labels, or the lookups below throw.
    const int cars = static_cast<int>(garage.cars.size());
    g.Customize_Button = p.object("Customize_Button");
    g.Play_Button = p.object("Play_Button");
    g.NextButton = p.object("NextButton");
    g.PrevButton = p.object("PrevButton");
    // Fills three parallel lists in which index i is roster car i. PropertiesPanel below follows
    // the same index, so none of them may be sorted or thinned out alone.
    for (const ShowroomCar& car : showroom.cars) {
        g.Cars.emplace_back(car.root);
        g.renderColr.emplace_back(car.body);
        g.glassColor.emplace_back(car.glass);
    }
    g.CarsColor = garage.paint;
    // Car i has paint colour i as its original colour, so the palette must hold at least as many
    // paints as there are cars; the copied range would otherwise run past its end.
    g.orignalColor.assign(garage.paint.begin(), garage.paint.begin() + cars);
    g.glassColor_ = garage.tint;
    g.unlock_Price = economy.paint;
    g._unlock_price = economy.tint;
    g.purchaseAmount = economy.cars;
    // The two prefixes differ only in the final s: LockButton0 and up belong to the paint
    // swatches, LockButtons0 and up to the window tints, as the prices written at the end of this
    // function show.
    for (SceneObject* lock : p.list("LockButton", Economy::swatchCount))
        g.LockButton.emplace_back(lock);
    for (SceneObject* lock : p.list("LockButtons", Economy::swatchCount))
        g.LockButtons.emplace_back(lock);
    for (SceneObject* panel : p.list("PropertiesPanel", cars))
        g.PropertiesPanel.emplace_back(panel);
    g.purchaseButton = p.object("CarPurchaseButton");
    g.Totalamount = &p.label("Totalamount");
    // RedButton is paint swatch 1, the button whose colour the swatch loop below leaves to the
    // garage.
    g.BtnColor_ = &p.image("RedButton");

    for (int i = 0; i < cars; ++i) {
        const RosterCar& car = garage.cars[static_cast<std::size_t>(i)];
        // The panel's name is also the prefix of its labels: car 2 fills PropertiesPanel2Name,
        // PropertiesPanel2TopSpeed and so on.
        const std::string panel = "PropertiesPanel" + std::to_string(i);
        p.label(panel + "Name").text = car.name;
        p.label(panel + "TopSpeed").text = car.topSpeed;
        p.label(panel + "Acceleration").text = car.acceleration;
        p.label(panel + "Grip").text = car.grip;
        p.label(panel + "Drift").text = car.drift;
    }
    // n counts swatches from 1, while the lists and the lock widgets count from 0. For n = 2, at
    // is 1: YellowButton takes paint[1], GlassYellowButton takes tint[1], and LockButton1Text and
    // LockButtons1Text show the paint and tint prices at index 1.
    for (int n = 1; n <= Economy::swatchCount; ++n) {
        const auto at = static_cast<std::size_t>(n - 1);
        const std::string name = swatchNames[at];
        // Swatch 1 shows the shown car's own colour; the garage sets it when it starts.
        if (n > 1) p.image(name + "Button").color = garage.paint[at];
        p.image("Glass" + name + "Button").color = garage.tint[at];
        p.label("LockButton" + std::to_string(n - 1) + "Text").text = priceText(economy.paint[at]);
        p.label("LockButtons" + std::to_string(n - 1) + "Text").text = priceText(economy.tint[at]);
    }
}

void wireLevels(game::LevelsSelection& l, const StartPanels& p, const Economy& economy) {
    l.NextButton = p.object("NextLevelButton");
    l.PrevButton = p.object("PrevLevelButton");
    // The level prices were loaded for this same levelCount, so panels and prices are meant to
    // match index by index.
    for (SceneObject* panel : p.list("LevelsPanel", levelCount)) l.LevelsPanel.emplace_back(panel);
    l.purchaseButton = p.object("LevelPurchaseButton");
    l.amount = &p.label("amount");
    l.purchaseAmount = economy.levels;
    l.selectButton = p.object("selectButton");
    l.watchButton = p.object("WatchBestRunButton");
}

void buildComponents(const StartPanels& p, const Showroom& showroom, const GarageContent& garage,
                     const Economy& economy) {
    on<game::AdCallBacks>("AdCallBacks");

    // Before the menu, whose restored sensitivity slider tells the calibration about itself.
    wireCalibration(on<game::CalibrationSettings>("CalibrationSettings"), p);
    SceneObject& menuObject = SceneObject::create("MainMenu");
    // Added before MainMenu, so the source is already on the object when the menu component
    // arrives.
    menuObject.addComponent<engine::AudioSource>();
    wireMenu(menuObject.addComponent<game::MainMenu>(), p, showroom);
    wireGarage(on<game::CarsSelection>("CarsSelection"), p, showroom, garage, economy);
    wireLevels(on<game::LevelsSelection>("LevelsSelection"), p, economy);

    auto& sound = on<game::Sound>("Sound");
    sound.SoundOn = p.object("SoundOn");
    sound.SoundOff = p.object("SoundOff");
    SceneObject& musicObject = SceneObject::create("Music");
    auto& source = musicObject.addComponent<engine::AudioSource>();
    // Clip, loop and volume are set before Music joins the object, so it does not meet a
    // half-configured source.
    source.clip = menuMusic();
    source.loop = true;
    source.volume = 0.6f;
    auto& music = musicObject.addComponent<game::Music>();
    music.audiosource = &source;
    music.MusicOn = p.object("MusicOn");
    music.MusicOff = p.object("MusicOff");

    SceneObject& clickObject = SceneObject::create("PlayClip");
    clickObject.addComponent<engine::AudioSource>();
    clickObject.addComponent<game::PlayClip>().clip = click();
    on<game::ShareGameLink>("ShareGameLink").copiedNotice = p.object("copiedNotice");
    on<game::WheelsChange>("WheelsChange");
    on<game::ControlsAssigning>("ControlsAssigning");
    // This is the same object as the menu's MainMenu_ field, so the banner goes by the very panel
    // the menu opens and closes.
    on<game::MenuBanner>("MenuBanner").panel = p.object("MainMenu_");
}

}  // namespace

void setFirstRunQualityLevel(int level) {
    firstRunQuality = level;
}

int firstRunQualityLevel() {
    return firstRunQuality;
}

void assembleStartScene() {
    // Everything is read and checked first, so refused content builds nothing.
    const auto ids = game::Ad_Ids::load(engine::contentPath(game::adIdsFile));
    const GarageContent garage = GarageContent::load();
    // The economy is loaded for the number of cars in the roster, so the garage has to be loaded
    // before it.
    const Economy economy = Economy::load(static_cast<int>(garage.cars.size()), levelCount);
    // Declared outside the lambda because it must outlive the assembly. Its constructor refuses
    // clashing names here, before the scene has a single object.
    StartPanels panels;

    engine::Runtime::current().assemble([&] {
        SceneObject::create("AdsController").addComponent<game::AdsController>().IdsContainer = ids;
        SceneObject::create("InitializeAds").addComponent<game::InitializeAds>();
        SceneObject::create("ExitDemo").addComponent<game::ExitDemo>();
        // The showroom and the panels both come before buildComponents(): the wiring takes its car
        // pointers from the showroom, and a widget lookup throws until panels.assemble() has run.
        const Showroom showroom = assembleShowroom(garage);
        panels.assemble();
        buildComponents(panels, showroom, garage, economy);
    });
}

}  // namespace scenes
