#pragma once
// Plays the loaded level scene to its end with the waypoint driver, through the on-screen
// controls a player has: it lets the count-in run out (3, 2, 1 on "Start_Counting"), puts a
// WaypointDriver on the level's waypoints ("AIPath") and runs frames until the win or the fail
// panel opens. The caller runs the frames, so a scripted run keeps its own checks on each one.
//
// Used by `sideslip --headless --autoplay L`, the scenario step `autoplay` and the autoplay
// benchmark.
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/level/WaypointDriver.h"

namespace engine {
class Runtime;
}

namespace app {

// How a level went, read when it ended (or when the frames ran out).
struct LevelOutcome {
    bool ended = false;  // the win or the fail panel opened
    bool won = false;
    int laps = 0;        // laps completed
    int totalLaps = 0;   // laps the level asks for
    int levelTime = 0;   // s on the level's clock at the start
    double seconds = 0;  // s of game time from the autopilot's making to the end
    int drifts = 0;      // drifts the driver started
    float points = 0;    // drift points banked
    int coins = 0;       // coins the level paid
};

class LevelAutopilot {
public:
    using Frame = std::function<void()>;

    // Throws StepFailure(1, …) when the loaded scenes hold no level (no level controller, lap
    // counter or waypoints). The level's time counts from here.
    LevelAutopilot(engine::Runtime& runtime, Frame frame);
    ~LevelAutopilot();
    LevelAutopilot(const LevelAutopilot&) = delete;
    LevelAutopilot& operator=(const LevelAutopilot&) = delete;

    // True while the first-run tutorial holds the game under its overlay.
    bool tutorialShown() const;
    // Drives until the level ends or `maxFrames` frames have run, then takes the driver away
    // (its fingers lift). Throws StepFailure(1, …) while the tutorial holds the game: the
    // overlay takes every touch, so it must be tapped first.
    LevelOutcome drive(std::int64_t maxFrames);

private:
    bool ended() const;
    bool counting() const;  // the count-in still shows a number
    void addDriver();
    void removeDriver();
    LevelOutcome outcome() const;

    engine::Runtime* runtime_;
    Frame frame_;
    double startTime_;
    engine::Ref<engine::SceneObject> driverObject_;
    engine::Ref<game::WaypointDriver> driver_;  // empty once its scene has gone
    int drifts_ = 0;
};

}  // namespace app
