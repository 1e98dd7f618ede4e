/*
 * Builds and drives a level for the scene tests on a store, services and edited content that live
 * in a temporary directory. The constructor makes the store current before the services are
 * installed; a test then prepares the store or content and calls startLevel or startLevelScene,
 * both of which go through boot: the start scene, then the level. With startLevel the loading
 * calls back into assembleLevel, which reads the saved options and fills pad, laps and run. The
 * queries look objects up by name and read the logged events back from their file.
 */
#include "tests/scenes/LevelFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/BuildScenes.h"
#include "scenes/StartScene.h"

namespace level_test {

namespace {

// Moving the owner does not move the store, so the raw pointer set as current stays good while the
// fixture holds it.
std::unique_ptr<engine::ProgressStore> openStore(const std::filesystem::path& directory) {
    auto store = std::make_unique<engine::ProgressStore>(directory);
    engine::ProgressStore::setCurrent(store.get());
    return store;
}

constexpr float lineWidth = 60;  // m across the pad
constexpr float lineHeight = 6;  // m

}  // namespace

// Members are built in declaration order: directory, store, runtime, services. Clearing the log
// last makes errors() count from here on.
LevelFixture::LevelFixture()
    : store(openStore(dir.path())),
      services(engine::Services::install(rt, engine::ServiceSettings{}, 1, dir.path())) {
    engine::Log::clear();
}

LevelFixture::~LevelFixture() {
    // Runs before the members are destroyed, so the current pointer does not outlive the store.
    engine::ProgressStore::setCurrent(nullptr);
}

void LevelFixture::laterLevel() {
    store->setString(game::keys::Tutorial, game::keys::TutorialMarker);
    store->setString(game::keys::StartCount, game::keys::StartCountMarker);
}

void LevelFixture::startLevel(LevelOptions levelOptions) {
    // Kept in the member because assembleLevel runs later, when boot loads the scene.
    options = std::move(levelOptions);
    rt.scenes().add("Start", [] { scenes::assembleStartScene(); });
    rt.scenes().add("Level1", [this] { assembleLevel(); });
    // The selected number is 3 although the scene index is 1, so the events read "level_start 3".
    game::selectedLevel = levelNumber;
    boot(1);
}

void LevelFixture::startLevelScene(int level) {
    scenes::registerScenes(rt);
    game::selectedLevel = level;
    boot(level);
}

void LevelFixture::boot(int levelIndex) {
    rt.loadSceneNow(scenes::startSceneIndex);
    ui.runFrames(2);  // the menu's frames: the ad controller starts
    rt.loadSceneNow(levelIndex);
    ui.runFrames(1);  // the level's components start
}

void LevelFixture::editContent(const std::string& file,
                               const std::function<void(nlohmann::json&)>& edit) {
    const auto content = dir.path() / "content";
    // Copied on the first call; a second call edits the same copy, so changes add up.
    if (!std::filesystem::exists(content)) {
        std::filesystem::copy(engine::contentDirectory(), content,
                              std::filesystem::copy_options::recursive);
    }
    nlohmann::json json;
    {
        // Scoped so the file is closed before it is opened again for writing.
        std::ifstream in(content / file);
        json = nlohmann::json::parse(in, nullptr, true, true);
    }
    edit(json);
    std::ofstream(content / file) << json.dump();
    engine::setContentDirectory(content);
}

void LevelFixture::assembleLevel() {
    rt.assemble([&] {
        pad = scenes::assembleDriftPad();
        engine::SceneObject& finish = engine::SceneObject::create("FinishLine");
        finish.transform().setPositionAndRotation(pad.track.spawnPosition, pad.track.spawnRotation);
        for (float ahead : options.finishLines) {
            auto& line = finish.addComponent<engine::BoxCollider>();
            line.setSize({lineWidth, lineHeight, 1});
            line.setCenter({0, 0, ahead});
            line.setTrigger(true);
        }
        laps = &finish.addComponent<game::LapsComplete>();
        laps->TotalLaps = options.totalLaps;

        scenes::LevelRunSettings settings;
        settings.controls = pad.controls.fade;
        settings.laps = laps;
        settings.levelTime = options.levelTime;
        run = scenes::assembleLevelRun(settings);
    });
}

bool LevelFixture::runUntilOpen(const std::string& name, double seconds) {
    // Checks before each frame and once after the last: 12 s make 720 frames and up to 721 checks.
    for (int frame = 0; frame < static_cast<int>(seconds * fps); ++frame) {
        if (open(name)) return true;
        ui.runFrames(1);
    }
    return open(name);
}

engine::SceneObject* LevelFixture::named(const std::string& name) const {
    for (const auto& o : rt.objects()) {
        if (o->alive() && o->name() == name) return o.get();
    }
    return nullptr;
}

bool LevelFixture::open(const std::string& name) const {
    const engine::SceneObject* o = named(name);
    // A wrong name throws instead of reading as closed, or an EXPECT_FALSE on open would pass on a
    // typo.
    if (!o) throw std::invalid_argument("the level has no object named " + name);
    return o->activeInHierarchy();
}

// Refers to the label's own text, so a caller that compares over time must keep a copy.
const std::string& LevelFixture::text(const std::string& name) const {
    const engine::SceneObject* o = named(name);
    const auto* label = o ? o->getComponent<engine::TextLabel>() : nullptr;
    if (!label) throw std::invalid_argument("the level has no label named " + name);
    return label->text;
}

std::vector<std::string> LevelFixture::analytics() const {
    std::vector<std::string> events;
    // No file gives an empty list; a line that is not valid JSON throws.
    std::ifstream in(dir.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        events.push_back(event.at("event").get<std::string>() + " " +
                         std::to_string(event.at("level").get<int>()));
    }
    return events;
}

std::size_t LevelFixture::errors() const {
    return engine::Log::count(engine::LogLevel::Error);
}

game::GameManager& LevelFixture::manager() const {
    return game::GameManager::instance.get();
}

game::Vexa_Recorder& LevelFixture::recorder() const {
    return game::Vexa_SceneManager::Instance()->recorder.get();
}

float LevelFixture::carSpeed() const {
    return game::Vexa_CarControllerV3::instance->speed;
}

}  // namespace level_test
