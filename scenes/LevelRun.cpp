/*
 * Loads and checks the level's content files first, then builds the controller, clock, tutorial
 * and panels in one assembly and connects them. Tables pair widget names with GameManager fields,
 * and the same tables serve the check before the build and the wiring during it. Inside the
 * assembly the panels come before the code that looks up their widgets, and the ad object before
 * the controller. Afterwards the parts meet through callbacks: completed laps call GameWin, and a
 * last check confirms the objects that are found by name.
 */
#include "scenes/LevelRun.h"

#include <memory>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Timeline.h"
#include "engine/ui/LineGraph.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/AdCallBacks.h"
#include "game/ads/PromotionLinks.h"
#include "game/level/ClosePanel.h"
#include "game/level/DriftGraph.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/level/Timer.h"
#include "game/level/Tutorial.h"
#include "game/level/WrongWayNotice.h"
#include "scenes/Panel.h"

namespace scenes {
namespace {

using engine::SceneObject;
using engine::TextLabel;
using game::GameManager;

constexpr double musicLength = 60;  // s, looped

// The controller's fields, each filled from the widget of the same name.
struct TextField {
    // Both the key looked up in the panel file and the widget's name in the assembled panel, so a
    // renamed widget needs its row changed too.
    const char* name;
    engine::Ref<TextLabel> GameManager::*field;
};
struct ObjectField {
    const char* name;
    engine::Ref<SceneObject> GameManager::*field;
};
// One panel file's rows. A row added to a table is both required of the file and wired to the
// controller, with no other code to change.
struct FieldsOfFile {
    std::vector<TextField> texts;
    std::vector<ObjectField> objects;
};

const FieldsOfFile hudFields{
    {{"_TotalScore", &GameManager::_TotalScore}, {"_BestScore", &GameManager::_BestScore}},
    {{"Score_panel", &GameManager::Score_panel}}};

// Each widget named here must be in the panels file, including the result labels of both the win
// and the fail panel; one missing name keeps the level from being built.
const FieldsOfFile panelFields{
    {{"TotalScore_PauseHeader", &GameManager::TotalScore_PauseHeader},
     {"TotalScore_completeHeader", &GameManager::TotalScore_completeHeader},
     {"BestScore_Complete", &GameManager::BestScore_Complete},
     {"TotalScore_Complete", &GameManager::TotalScore_Complete},
     {"Total_Score_Complete", &GameManager::Total_Score_Complete},
     {"EarnedCoins_Complete", &GameManager::EarnedCoins_Complete},
     {"TotalScore_FailHeader", &GameManager::TotalScore_FailHeader},
     {"BestScore_Fail", &GameManager::BestScore_Fail},
     {"TotalScore_Fail", &GameManager::TotalScore_Fail},
     {"Total_Score_Fail", &GameManager::Total_Score_Fail},
     {"EarnedCoins_Fail", &GameManager::EarnedCoins_Fail}},
    {{"PausePanel", &GameManager::PausePanel},
     {"LevelFailPanel", &GameManager::LevelFailPanel},
     {"MissionWinPanel", &GameManager::MissionWinPanel},
     {"FreeCoinBox", &GameManager::FreeCoinBox},
     {"crossad", &GameManager::crossad}}};

// Widgets wired to other components.
constexpr const char* lapLabel = "LapsText";
constexpr const char* clockLabel = "TimeDisplay";
constexpr const char* wrongWayNotice = "WrongWayNotice";
constexpr const char* tutorialOverlay = "tutorial_button";
constexpr const char* replayStatusLabel = "ReplayStatusText";
// Looked up with `find` and never required, so a panels file may leave out either plot.
constexpr const char* resultDriftPlots[] = {"MissionWinDriftPlot", "LevelFailDriftPlot"};

// Text rows must name a widget of type Text, because wireFields fetches a TextLabel from it;
// object rows accept a widget of whatever type.
void requireFields(const PanelFile& file, const FieldsOfFile& fields) {
    for (const TextField& f : fields.texts) file.require(f.name, WidgetType::Text);
    for (const ObjectField& f : fields.objects) file.require(f.name);
}

// Relies on requireFields having passed for the same table and file. `manager.*f.field` applies
// the row's member pointer to this controller, so each row sets one field.
void wireFields(const Panel& panel, const FieldsOfFile& fields, GameManager& manager) {
    for (const TextField& f : fields.texts) manager.*f.field = panel.component<TextLabel>(f.name);
    for (const ObjectField& f : fields.objects) manager.*f.field = panel.object(f.name);
}

// Puts the timeline on the label's own object and turns each cue into a callback that sets that
// label's text. The object must therefore carry a TextLabel, which the Text check on the HUD file
// ensures.
engine::Timeline& startCountingTimeline(SceneObject& object,
                                        const std::vector<CountdownCue>& cues) {
    auto& timeline = object.addComponent<engine::Timeline>();
    // It holds its last moment, so a Continue after the count does not count again.
    timeline.wrapMode = engine::Timeline::WrapMode::Hold;
    timeline.playOnCreate = true;
    const engine::Ref<TextLabel> label = object.getComponent<TextLabel>();
    for (const CountdownCue& cue : cues) {
        // Stretches the timeline to the latest cue, whatever order the cues come in: the default
        // cues end at 4 s, so it lasts at least 4 s and the empty text that clears "GO" is
        // reached.
        timeline.duration = std::max(timeline.duration, cue.time);
        // Label reference and text are captured by value, since the cue fires long after this loop
        // and may outlive the settings it was read from.
        timeline.addCue(cue.time, [label, text = cue.text] { label->text = text; });
    }
    return timeline;
}

// Used only when the settings bring no music source. The clip is synthesised, so no audio file is
// needed, and it loops because a level can last longer than the clip.
engine::AudioSource& levelMusic() {
    auto& music = SceneObject::create("LevelMusic").addComponent<engine::AudioSource>();
    music.clip = engine::AudioClip::synthesised("Level music", "music", musicLength);
    music.loop = true;
    music.playOnCreate = true;
    return music;
}

// An unnamed scene gets a general description, so the error message never shows an empty pair of
// quotes.
std::string sceneDescription(const engine::Runtime& runtime) {
    const std::string name = runtime.activeSceneName();
    return name.empty() ? "the level scene" : "scene \"" + name + "\"";
}

}  // namespace

// Having an object of the right name is not enough: it must carry the expected component as well.
// The message tells the two cases apart, "none" for no such object and "one without" for an object
// that lacks the component.
void checkLevelObjects(const engine::Runtime& runtime, const std::string& hudFile) {
    const SceneObject* counting = runtime.find(GameManager::startCountingName);
    if (!counting || !counting->getComponent<engine::Timeline>()) {
        throw engine::ContentError(hudFile, "/widgets",
                                   std::string("an active widget named \"") +
                                       GameManager::startCountingName +
                                       "\" with the start-counting timeline, found " +
                                       (counting ? "one without a timeline" : "none"));
    }
    // The ad object is made in code and not read from a panel file, so this error names the scene
    // as its source instead of the HUD file.
    const SceneObject* facade = runtime.find(GameManager::adCallBacksName);
    if (!facade || !facade->getComponent<game::AdCallBacks>()) {
        throw engine::ContentError(
            sceneDescription(runtime), "",
            std::string("an active object named \"") + GameManager::adCallBacksName +
                "\" with AdCallBacks, found " + (facade ? "one without it" : "none"));
    }
}

LevelRun assembleLevelRun(const LevelRunSettings& settings) {
    // Both pointers are used without a further test below, `laps` being dereferenced during the
    // assembly, so they are refused here before a file is read.
    if (!settings.controls || !settings.laps)
        throw std::invalid_argument("a level run needs the track's controls fade and lap counter");
    // The loads and `require` calls all come before `assemble`, so a bad file or missing widget
    // throws while the scene is still untouched. Keep new checks of this kind above the assembly.
    const PanelFile hud = PanelFile::load(settings.hudFile);
    const PanelFile panels = PanelFile::load(settings.panelsFile);
    const PanelFile tutorialFile = PanelFile::load(settings.tutorialFile);
    requireFields(hud, hudFields);
    // These widgets go to components other than the controller and so have no row in the field
    // tables; each needs its own check here.
    for (const char* name : {lapLabel, clockLabel, GameManager::startCountingName})
        hud.require(name, WidgetType::Text);
    hud.require(wrongWayNotice);
    requireFields(panels, panelFields);
    tutorialFile.require(tutorialOverlay);
    const game::PromotionLinks links =
        game::PromotionLinks::load(engine::contentPath(game::promotionLinksFile));

    LevelRun run;
    engine::Runtime& runtime = engine::Runtime::current();
    runtime.assemble([&] {
        // Created before the controller, which hides the banner through it when it is created.
        run.ads =
            &SceneObject::create(GameManager::adCallBacksName).addComponent<game::AdCallBacks>();
        const Panel hudPanel = assemblePanel(hud);
        const Panel panelsPanel = assemblePanel(panels);
        const Panel tutorialPanel = assemblePanel(tutorialFile);
        // levelMusic() runs only when no source was given, so a level with its own music does not
        // get a second "LevelMusic" object.
        engine::AudioSource& music = settings.music ? *settings.music : levelMusic();

        run.startCounting = &startCountingTimeline(*hudPanel.object(GameManager::startCountingName),
                                                   settings.startCounting);

        // The controller's fields are filled right after it is added, from panels already
        // assembled above; moving this block up would leave wireFields without widgets to look up.
        GameManager& manager = SceneObject::create("GameManager").addComponent<GameManager>();
        run.manager = &manager;
        wireFields(hudPanel, hudFields, manager);
        wireFields(panelsPanel, panelFields, manager);
        manager.controlls = settings.controls;
        manager.rateorchidAddress = links.PromoGameA;

        game::Timer& timer = SceneObject::create("Timer").addComponent<game::Timer>();
        timer.TimeDisplay = hudPanel.component<TextLabel>(clockLabel);
        timer.LevelTime = settings.levelTime;
        run.timer = &timer;

        game::Tutorial& tutorial = SceneObject::create("Tutorial").addComponent<game::Tutorial>();
        // The tutorial gets the same source chosen above, whether it came from the settings or was
        // made here, so it acts on the music that is really playing.
        tutorial.audio = music;
        tutorial.tutorial_button = tutorialPanel.object(tutorialOverlay);
        run.tutorial = &tutorial;

        hudPanel.root->addComponent<game::WrongWayNotice>().notice =
            hudPanel.object(wrongWayNotice);
        for (const char* plot : resultDriftPlots) {
            // A plot needs both the telemetry to draw from and its widget in the file. Without
            // either it is skipped, and the result panel works without a graph.
            if (!settings.telemetry || !panels.find(plot)) continue;
            auto& graph = panelsPanel.object(plot)->addComponent<game::DriftGraph>();
            graph.graph = panelsPanel.component<engine::LineGraph>(plot);
            graph.telemetry = *settings.telemetry;
        }
        // Optional widget: `run.replayStatus` stays null when the HUD lacks it, so callers must
        // test it before use.
        if (hud.find(replayStatusLabel))
            run.replayStatus = hudPanel.component<TextLabel>(replayStatusLabel);
        // The object is there because "crossad" has a row in `panelFields`. ClosePanel sits on the
        // very panel it is given to close.
        SceneObject& crossad = *panelsPanel.object("crossad");
        crossad.addComponent<game::ClosePanel>().panel = crossad;

        settings.laps->LapsText = hudPanel.component<TextLabel>(lapLabel);
        // The callback is kept by the lap counter after this function returns, so it captures a
        // Ref by value and not the local `manager` reference.
        const engine::Ref<GameManager> controller = manager;
        settings.laps->OnLapsCompletion.addCall([controller] { controller->GameWin(); },
                                                "GameManager.GameManager.GameWin()");

        // Left to the assembly's end so that it judges the objects as they finally stand, after
        // everything above was added. The file name is copied because `hud` is local to this
        // function.
        runtime.atAssemblyEnd([&runtime, file = hud.file] { checkLevelObjects(runtime, file); });
    });
    return run;
}

}  // namespace scenes
