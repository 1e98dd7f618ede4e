#pragma once
// A monkey: seeded random taps, drags, holds and back presses on the whole game, every scene of
// the build in turn, as a player would never play it. Pointers go in through the engine's input
// layer, at random points of the screen and on random active widgets that take pointers (so
// buttons are really hit). Ads fill every request, come quickly and hand their results over
// twice and late, so overlays come up often and their callbacks are exercised.
//
// After every event it checks what must always hold: the store's balance, owned items and
// unlocks (ProgressWatch), exactly one scene loaded, and no error line logged. A back press
// that quits the game starts it again on the same store, as a player reopening it. Holds may
// have a second finger tap meanwhile and drags may slide onto another widget, as fingers do.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "tests/reliability/monkey/ProgressWatch.h"

namespace engine {
class ProgressStore;
class Runtime;
class SceneObject;
class UiPointerInjector;
}  // namespace engine

namespace monkey {

struct MonkeyResult {
    long events = 0;  // events played, the failing one included
    std::uint64_t frames = 0;
    int launches = 0;  // game starts, the first one included
    int quits = 0;     // back presses that closed the game
    std::size_t unlocks = 0;
    int adsShown = 0;                    // videos and interstitials
    std::optional<std::string> failure;  // what went wrong, with the last events
};

class Monkey {
public:
    // Plays `events` events with `seed`; the store lives in `dataDirectory`.
    Monkey(std::uint64_t seed, long events, std::filesystem::path dataDirectory);
    ~Monkey();

    MonkeyResult run();

private:
    struct Failure;

    void launch(int scene);
    void shutDown();
    void playEvent();
    void tap(engine::Vector2 at, int finger);
    void drag(engine::Vector2 from, int finger);
    void hold(engine::Vector2 at, int finger);
    void back();
    engine::Vector2 target(std::string& described);
    const std::vector<engine::SceneObject*>& touchableWidgets();
    void frame();
    void check();
    [[noreturn]] void fail(const std::string& what);
    int uniform(int low, int high);  // low … high

    std::uint64_t seed_;
    long events_;
    std::filesystem::path dataDirectory_;
    std::mt19937_64 random_;
    std::unique_ptr<engine::ProgressStore> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::UiPointerInjector> fingers_;
    ProgressWatch watch_;
    int scene_ = 0;  // the scene this launch started in
    std::uint64_t errorsBefore_ = 0;
    std::vector<engine::SceneObject*> widgets_;
    std::uint64_t widgetsVersion_ = 0;
    std::deque<std::string> recent_;  // the last events, newest last
    MonkeyResult result_;
};

}  // namespace monkey
