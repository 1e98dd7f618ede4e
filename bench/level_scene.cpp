// The per-frame cost of a level scene of the scene list with the waypoint driver at 60 frames
// per second, headless: what the track scene costs (the driver on the on-screen controls, the
// car and its wheels, the scorer's road test, the respawn watch, the chase camera, the physics
// steps) plus the level's own parts: the ten inactive roster cars, the waypoint follower, the
// lap counter and checkpoints, the countdown, the level's display and the recorder sampling
// from 6 s on, and the run recorder. Over the first 60 s of Level 1 with the stored car 0,
// booted through the start scene as the game does; the second benchmark has the level's best
// run (recorded by the driver before the timing) driving beside it as a ghost in its own world.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench/MinuteOfFrames.h"
#include "bench/ScratchStore.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "scenes/BuildScenes.h"
#include "scenes/GhostCar.h"

namespace {

struct DrivenLevel {
    std::unique_ptr<bench::ScratchStore> scratch;  // outlives the runtime
    game::WaypointDriver* driver = nullptr;
    game::LapsComplete* laps = nullptr;

    DrivenLevel() = default;
    DrivenLevel(DrivenLevel&&) = default;
    ~DrivenLevel() {
        if (scratch) engine::ProgressStore::setCurrent(nullptr);
    }
};

// Opens Level 1 through the start scene on `d`'s store with the driver in it.
void openLevel(engine::Runtime& rt, DrivenLevel& d) {
    rt.loadSceneNow(scenes::startSceneIndex);
    rt.runFrames(2);
    rt.loadSceneNow(1);
    rt.runFrames(2);  // the chosen car has registered
    rt.assemble([&] {
        d.driver = &engine::SceneObject::create("Driver").addComponent<game::WaypointDriver>();
        for (const engine::Transform* node : rt.find("AIPath")->transform().children())
            d.driver->waypoints.emplace_back(node->sceneObject());
    });
    d.laps = rt.find("FinishLine")->getComponent<game::LapsComplete>();
}

DrivenLevel drivenLevel(engine::Runtime& rt, bool withGhost) {
    DrivenLevel d;
    d.scratch = std::make_unique<bench::ScratchStore>();
    engine::ProgressStore& store = d.scratch->store();
    engine::ProgressStore::setCurrent(&store);
    store.setString(game::keys::Tutorial, game::keys::TutorialMarker);
    if (withGhost) {
        // The driver wins the level once in a runtime of its own (its end leaves an ad over
        // the screen), which keeps the run as the level's best.
        engine::Runtime recording;
        DrivenLevel first;
        scenes::registerScenes(recording);
        openLevel(recording, first);
        for (int i = 0; i < 60 * 180 && !game::GameManager::instance->levelEnded(); ++i)
            recording.frame(1.0 / 60);
        recording.runFrames(3);
    }
    scenes::registerScenes(rt);
    openLevel(rt, d);
    if (withGhost && !rt.findObjectOfType<scenes::GhostCar>())
        throw std::runtime_error("no ghost drives");
    return d;
}

void report(const DrivenLevel& d, benchmark::State& s) {
    s.counters["speed_kmh"] = game::Vexa_SceneManager::Instance()->activePlayerVehicle->speed;
    s.counters["drifts"] = d.driver->drifts;
    s.counters["laps"] = d.laps->CurrentLap;
    s.counters["points"] = game::DriftManager::instance->totalDriftScore;
}

void LevelSceneWithDriver60s(benchmark::State& state) {
    bench::timeMinuteOfFrames(
        state, [](engine::Runtime& rt) { return drivenLevel(rt, false); }, report);
}
BENCHMARK(LevelSceneWithDriver60s)->Unit(benchmark::kMillisecond)->Iterations(3);

void LevelSceneWithDriverAndGhost60s(benchmark::State& state) {
    bench::timeMinuteOfFrames(
        state, [](engine::Runtime& rt) { return drivenLevel(rt, true); }, report);
}
BENCHMARK(LevelSceneWithDriverAndGhost60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
