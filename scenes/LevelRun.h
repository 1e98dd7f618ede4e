#pragma once
// What runs a level on top of its track: the level controller (GameManager), the countdown
// (Timer), the first-run tutorial, the "Start_Counting" countdown timeline, the ad facade
// ("AdCallBacks") and the level's panels from content:
//
//   ui/level_hud.json       the in-play display "Score_panel" (balance "_TotalScore", best
//                           "_BestScore", "PauseButton", lap label "LapsText", clock
//                           "TimeDisplay", the "WrongWayNotice") and the big "Start_Counting"
//   ui/level_panels.json    "PausePanel", "MissionWinPanel", "LevelFailPanel", the
//                           cross-promotion panel "crossad" and the "FreeCoinBox", with their
//                           labels named after the controller's fields, and the result
//                           panels' drift plots "MissionWinDriftPlot" and "LevelFailDriftPlot"
//                           (graphs, optional)
//   ui/level_tutorial.json  the overlay "tutorial_button", whose tap calls Tutorial.tapToStart
//
// Buttons reach the controller by name ("GameManager", GameManager.Buttons with a key). The
// lap counter's completion is bound to GameWin and its label to "LapsText".
//
// Call it inside the level scene's assembly, after the track part: the scorer must be created
// before the countdown and the controller (the countdown can fail the level in its start).
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class CanvasGroup;
class Runtime;
class TextLabel;
class Timeline;
}  // namespace engine

namespace game {
class AdCallBacks;
class DriftTelemetry;
class GameManager;
class LapsComplete;
class Timer;
class Tutorial;
}  // namespace game

namespace scenes {

// One step of the start-counting timeline: at `time` the big label shows `text`.
struct CountdownCue {
    double time;  // s from the level's start
    std::string text;
};

struct LevelRunSettings {
    // From the track part.
    engine::CanvasGroup* controls = nullptr;  // the driving controls' fade
    game::LapsComplete* laps = nullptr;       // the finish line's lap counter
    // Optional: the drift telemetry that the result panels' drift plots show.
    game::DriftTelemetry* telemetry = nullptr;

    int levelTime = 90;  // s on the clock
    // Stopped while the tutorial holds the game; none: the level gets a music source of its
    // own ("LevelMusic").
    engine::AudioSource* music = nullptr;

    std::vector<CountdownCue> startCounting = {{0, "3"}, {1, "2"}, {2, "1"}, {3, "GO"}, {4, ""}};

    // Relative to the content directory.
    std::string hudFile = "ui/level_hud.json";
    std::string panelsFile = "ui/level_panels.json";
    std::string tutorialFile = "ui/level_tutorial.json";
};

struct LevelRun {
    game::GameManager* manager = nullptr;
    game::Timer* timer = nullptr;
    game::Tutorial* tutorial = nullptr;
    engine::Timeline* startCounting = nullptr;
    game::AdCallBacks* ads = nullptr;
    engine::TextLabel* replayStatus = nullptr;  // the HUD's "ReplayStatusText", when it has one
};

// Builds in the current runtime, as one assembly. A bad panel file, one that lacks a widget the
// level wires, or a level that ends up without an active "Start_Counting" timeline or an
// "AdCallBacks" facade is a ContentError and builds nothing. Missing settings throw
// std::invalid_argument.
LevelRun assembleLevelRun(const LevelRunSettings& settings);

// The objects the controller finds by name: an active "Start_Counting" with its timeline (its
// widget comes from `hudFile`) and an active "AdCallBacks" with the facade. Throws a
// ContentError naming what is missing; assembleLevelRun runs it when its assembly ends.
void checkLevelObjects(const engine::Runtime& runtime, const std::string& hudFile);

}  // namespace scenes
