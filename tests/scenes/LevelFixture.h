#pragma once
// A level as the game runs one: a real progress store in a temporary directory, the simulated
// services writing analytics.jsonl there, the start scene (index 0) booted first and then a
// level. Widgets are tapped through the event system like a finger.
//
// startLevelScene opens a level scene of the game's own scene list. startLevel opens a level
// on the drift pad as "Level1" (index 1): the pad's track, car, registry, scorer, controls and
// drift display, a finish line across the pad, and the level run (controller, countdown,
// tutorial, count-in, panels). Its finish line is one trigger object with a LapsComplete and
// one collider per line, each a wall across the pad `finishLines` metres ahead of the spawn: a
// car driven straight ahead with the gas held counts one lap per line, as it would on a closed
// track.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiTestInput.h"
#include "scenes/DriftPadScene.h"
#include "scenes/LevelRun.h"
#include "tests/support/TempDirectory.h"

namespace game {
class GameManager;
class LapsComplete;
class Vexa_Recorder;
}  // namespace game

namespace level_test {

struct LevelOptions {
    int levelTime = 90;  // s
    int totalLaps = 1;
    std::vector<float> finishLines = {100, 140};  // m ahead of the spawn
};

class LevelFixture : public ::testing::Test {
protected:
    static constexpr double fps = 60;
    static constexpr int levelNumber = 3;  // the level selection's SelectedLevel

    LevelFixture();
    ~LevelFixture() override;

    // Boots through the start scene into the level and runs the frame in which its components
    // start. Prepare the store first for a later level (see laterLevel).
    void startLevel(LevelOptions options = {});
    // The same into level `level` (1 … 7) of the game's scene list, as level selection opens it
    // (SelectedLevel = level).
    void startLevelScene(int level);
    // Makes a copy of the shipped content the content directory, with `edit` applied to the
    // JSON of one of its files (relative to the content directory).
    void editContent(const std::string& file, const std::function<void(nlohmann::json&)>& edit);
    // Writes what the first level leaves behind, so no tutorial holds the game.
    void laterLevel();

    void runSeconds(double seconds) { ui.runFrames(static_cast<int>(std::lround(seconds * fps))); }
    // Runs frames until `name` is open, for at most `seconds`; false when it never opened.
    bool runUntilOpen(const std::string& name, double seconds);
    void tap(const std::string& widget) { ui.tap(widget); }
    void holdGas() { ui.press("GasButton", gasFinger); }
    void releaseGas() { ui.release(gasFinger); }

    // Whether an object of that name (active or not) is active in the hierarchy.
    bool open(const std::string& name) const;
    // The text of the label on the object of that name, active or not.
    const std::string& text(const std::string& name) const;
    // The events of analytics.jsonl as "event level", in order.
    std::vector<std::string> analytics() const;
    std::size_t errors() const;

    game::GameManager& manager() const;
    game::Vexa_Recorder& recorder() const;
    float carSpeed() const;  // km/h

    test::TempDirectory dir;
    std::unique_ptr<engine::ProgressStore> store;
    engine::Runtime rt;
    engine::Services& services;
    engine::UiTestInput ui{rt, fps};

    LevelOptions options;
    scenes::DriftPad pad;
    game::LapsComplete* laps = nullptr;
    scenes::LevelRun run;

private:
    static constexpr int gasFinger = 4;
    engine::SceneObject* named(const std::string& name) const;
    void assembleLevel();
    void boot(int levelIndex);
};

}  // namespace level_test
