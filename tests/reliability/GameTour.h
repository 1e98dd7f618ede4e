#pragma once
// The whole game played the way a player plays it, for the long-run programs: the real scene
// list on a real store in a data directory, the simulated services with the shipped settings
// and a seed, the menu driven by taps on its named widgets, and each level driven by the
// waypoint driver through the on-screen controls until it is won or failed, then back to the
// menu through the level's buttons.
//
// A level still locked is bought with the level selection's purchase button, so the store
// should hold coins enough (see prepareStore). Every step checks that the widget it needs is
// there and throws std::runtime_error naming what was missing when it is not.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/ServiceSettings.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiTestInput.h"

namespace engine {
class Window;
}
namespace game {
class WaypointDriver;
}

namespace reliability {

struct LevelPlay {
    int level = 0;
    bool won = false;
    double seconds = 0;  // of game time from the load to the result
    int coins = 0;       // banked by the level
};

class GameTour {
public:
    static constexpr double fps = 60;

    // Writes what a player who has played before leaves in the store: the tutorial and the
    // first start seen, and `coins` to spend.
    static void prepareStore(const std::filesystem::path& dataDirectory, float coins);

    // The shipped settings of the simulated services (content/services.json).
    static engine::ServiceSettings shippedServices();

    // With a window, every frame is drawn into it (it must outlive the tour).
    GameTour(const std::filesystem::path& dataDirectory, std::uint64_t seed,
             const engine::ServiceSettings& services = shippedServices(),
             engine::Window* window = nullptr);
    ~GameTour();

    // Loads the start scene and runs the frames in which it starts.
    void boot();
    // From the main menu: Play, level selection browsed to `level` (1 … 7; bought if locked),
    // the level played to its result, then back to the main menu.
    LevelPlay playLevel(int level);
    // From the main menu, after a few seconds there: the free-coin box and its rewarded video,
    // watched to the end when one is ready.
    void watchRewardedVideo();

    void runSeconds(double seconds);
    // Called 2.5 s after each level's player car is ready, before the driver is added, and 2.5 s
    // after the main menu has loaded: the moments a census compares.
    std::function<void(int sceneIndex)> onSceneReady;

    engine::Runtime& runtime() { return *runtime_; }
    engine::ProgressStore& store() { return *store_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

private:
    bool open(const std::string& name) const;
    void tap(const std::string& widget);
    // Runs frames until `done` holds, for at most `seconds` of game time; throws naming `what`.
    void runUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    void selectLevel(int level);
    void addDriver();
    void backToMenu();

    std::filesystem::path dataDirectory_;
    std::unique_ptr<engine::ProgressStore> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::UiTestInput> ui_;
    game::WaypointDriver* driver_ = nullptr;  // of the level being played
};

}  // namespace reliability
