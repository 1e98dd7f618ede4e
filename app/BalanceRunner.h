#pragma once
// Plays levels as a player does, one run after another in one runtime, and tells what each
// run paid: the start scene is booted once, as the game boots; then for each run the chosen
// car and level go into the store as the garage and level selection put them there, the
// level is opened through the scene list, the tutorial (shown on the very first level) is
// tapped away, and the waypoint driver plays on the on-screen controls until the level is
// won or its time runs out. The coins are what the level banked into the balance. The video
// the level end shows is closed with its close control, as a player closes it, before the
// next run.
#include <string>

#include "engine/ui/UiPointerInjector.h"

namespace engine {
class ProgressStore;
class Runtime;
class SceneObject;
}  // namespace engine

namespace app {

struct BalanceRunResult {
    int car = 0;         // roster index
    int level = 0;       // level number, 1 …
    float coins = 0;     // banked into the balance
    double seconds = 0;  // of game time from the level's opening to its end
    bool won = false;
    bool ended = false;  // won or failed; false when the level never ended
    int laps = 0;
    int drifts = 0;  // the driver's handbrake entries
};

class BalanceRunner {
public:
    // The store must be the current one; the runtime has its services installed.
    BalanceRunner(engine::Runtime& runtime, engine::ProgressStore& store, double framesPerSecond);

    // Loads the start scene and runs its first frames. Throws what its assembly throws.
    void boot();
    // One run of roster car `car` on level `level`. Throws what the level's assembly throws
    // (a ContentError for bad content), and std::runtime_error for a level without its
    // waypoint path or finish line.
    BalanceRunResult drive(int car, int level);

private:
    void frame();
    // The active object of that name; throws std::runtime_error when there is none.
    engine::SceneObject& required(const std::string& name) const;
    bool open(const std::string& name) const;
    void tapIfOpen(const std::string& name);

    engine::Runtime& runtime_;
    engine::ProgressStore& store_;
    engine::UiPointerInjector finger_;
    double delta_;  // s per frame
};

}  // namespace app
