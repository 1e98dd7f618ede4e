// The seven level scenes of the scene list, opened by index as level selection opens them, on a
// real store: the stored car and its wheels, the lap label and the clock, the wrong-way notice,
// the respawn of the chosen car, the finish line and checkpoints, and the waypoint driver
// winning every level through the on-screen controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"
#include "game/level/AIVehicle.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/level/LapsComplete.h"
#include "game/level/Timer.h"
#include "game/level/TrackRespawn.h"
#include "game/level/WaypointDriver.h"
#include "game/progress/ProgressKeys.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/replay/Vexa_Recorder.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/CarAssembler.h"
#include "scenes/LevelScene.h"
#include "scenes/TrackDescription.h"
#include "tests/scenes/LevelFixture.h"
#include "tests/scenes/TrackRun.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Texts = std::vector<std::string>;
namespace keys = game::keys;

class RealLevel : public level_test::LevelFixture {
protected:
    void openLevel(int level) {
        track = scenes::TrackDescription::load(engine::contentPath(scenes::levelTrackFile(level)));
        startLevelScene(level);
        startedAt = rt.time();
    }

    game::Vexa_CarControllerV3& car() const {
        return game::Vexa_SceneManager::Instance()->activePlayerVehicle.get();
    }
    // The roster cars that are active, by name.
    Texts activeCars() const {
        Texts names;
        for (int i = 0; i < scenes::rosterSize; ++i) {
            if (rt.find("Cars" + std::to_string(i))) names.push_back("Cars" + std::to_string(i));
        }
        return names;
    }
    // Names that more than one active object carries, leaving out the fitted wheel designs: the
    // four wheels of a car are alike.
    Texts sharedNames() const {
        const auto onAWheel = [this](const engine::SceneObject& o) {
            for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
                for (const auto& wheel : car().allWheelColliders)
                    if (&t->sceneObject() == wheel->wheelModel.tryGet()) return true;
            }
            return false;
        };
        std::map<std::string, int> count;
        for (const auto& o : rt.objects())
            if (o->alive() && o->activeInHierarchy() && !onAWheel(*o)) ++count[o->name()];
        Texts shared;
        for (const auto& [name, n] : count)
            if (n > 1) shared.push_back(name);
        return shared;
    }
    std::vector<engine::Ref<engine::SceneObject>> waypoints() const {
        return car().getComponent<game::AIVehicle>()->nodes;
    }
    game::LapsComplete& laps() const {
        return *rt.find("FinishLine")->getComponent<game::LapsComplete>();
    }
    game::TrackRespawn& respawn() const { return *rt.findObjectOfType<game::TrackRespawn>(); }
    // Sets the car down at rest on waypoint `index` (from the end when negative), facing its
    // way or, turned round, against it.
    void placeCar(int index, bool turnedRound = false) {
        const auto nodes = waypoints();
        const int count = static_cast<int>(nodes.size());
        const engine::Transform& at =
            nodes[static_cast<std::size_t>((index + count) % count)]->transform();
        const Quaternion facing =
            turnedRound ? at.rotation() * Quaternion::euler(0, 180, 0) : at.rotation();
        engine::RigidBody& body = *car().getComponent<engine::RigidBody>();
        body.teleport(at.position() + Vector3{0, 0.5f, 0}, facing);
        body.setVelocity({});
        body.setAngularVelocity({});
    }
    std::string firstClock() const {
        const int left = static_cast<int>(track.LevelTime) - 1;
        return game::Timer::clockText(left / 60, left % 60);
    }
    double elapsed() const { return rt.time() - startedAt; }

    scenes::TrackDescription track;
    double startedAt = 0;
};

// ---- opening a level ------------------------------------------------------------------------

struct Opening {
    int level;
    std::optional<int> storedCar;    // "CurrentCar"; none: nothing stored
    int shownCar;                    // the garage wraps a stored index the same way
    std::optional<int> storedWheel;  // "wheel"
    std::vector<int> fitted;         // the designs fitted: design 0, then a stored one offered
                                     // by the wheel buttons (0 to 4)
};

// The designs fitted to each wheel of the car, in order, after its own model (which the swap
// hides); only the last one shows.
std::vector<Texts> fittedDesigns(const game::Vexa_CarControllerV3& car) {
    std::vector<Texts> wheels;
    for (const auto& wheel : car.allWheelColliders) {
        const std::vector<engine::Transform*> fitted = wheel->wheelModel->transform().children();
        Texts designs;
        for (std::size_t i = 1; i < fitted.size(); ++i) {
            designs.push_back(fitted[i]->sceneObject().name());
            EXPECT_EQ(fitted[i]->sceneObject().activeSelf(), i + 1 == fitted.size());
        }
        wheels.push_back(designs);
    }
    return wheels;
}

void PrintTo(const Opening& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelOpening : public RealLevel, public ::testing::WithParamInterface<Opening> {};

TEST_P(LevelOpening, ShowsTheStoredCarTheLapsAndTheClockAndTellsAWrongWay) {
    const Opening& c = GetParam();
    const bool firstEver = c.level == 1;  // on a fresh store: under the tutorial
    if (!firstEver) laterLevel();
    if (c.storedCar) store->setInt(keys::CurrentCar, *c.storedCar);
    if (c.storedWheel) store->setInt(keys::Wheel, *c.storedWheel);
    openLevel(c.level);

    EXPECT_EQ(text("LapsText"), "0 / " + std::to_string(track.TotalLaps));
    EXPECT_EQ(text("TimeDisplay"), firstClock());
    EXPECT_EQ(open("tutorial_button"), firstEver);
    if (firstEver) tap("tutorial_button");
    runSeconds(5);

    const std::string shown = "Cars" + std::to_string(c.shownCar);
    EXPECT_EQ(activeCars(), Texts{shown});
    EXPECT_EQ(car().name(), shown);
    EXPECT_EQ(sharedNames(), Texts{}) << "two active objects of one name, with the car active";
    Texts designs;
    for (int design : c.fitted) {
        designs.push_back(game::Vexa_ChangableWheels::Instance()
                              ->wheels[static_cast<std::size_t>(design)]
                              .wheel.name);
    }
    EXPECT_EQ(fittedDesigns(car()), std::vector<Texts>(4, designs)) << "fitted once, on time";
    // A stored index outside the roster: one warning from the level, which picked the car the
    // garage showed in the start scene booted before it.
    const bool wraps = c.storedCar && *c.storedCar != c.shownCar;
    const auto warnings = [](const std::string& needle) {
        return engine::Log::count(engine::LogLevel::Warning, needle);
    };
    EXPECT_EQ(warnings("ChoosePlayerCar: stored \"CurrentCar\""), wraps ? 1u : 0u);
    if (wraps) {
        const std::string shownAs = "; using " + std::to_string(c.shownCar);
        EXPECT_EQ(warnings("ChoosePlayerCar: stored \"CurrentCar\" " +
                           std::to_string(*c.storedCar) + " lies outside the list of 11" + shownAs),
                  1u);
        EXPECT_EQ(warnings("CarsSelection: stored \"CurrentCar\" " + std::to_string(*c.storedCar) +
                           " lies outside the list of 11" + shownAs),
                  1u)
            << "the garage showed another car";
    }
    EXPECT_EQ(errors(), 0u);
    EXPECT_FALSE(game::GameManager::carWrongWay);
    EXPECT_FALSE(open("WrongWayNotice"));

    // Turned round on the first waypoint and driven back towards the start.
    placeCar(0, true);
    holdGas();
    runSeconds(2);
    EXPECT_TRUE(game::GameManager::carWrongWay);
    EXPECT_TRUE(open("WrongWayNotice"));
    EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOpening,
                         ::testing::Values(Opening{1, std::nullopt, 0, std::nullopt, {0, 0}},
                                           Opening{2, 3, 3, 2, {0, 2}},
                                           Opening{3, 12, 1, {}, {0, 0}},
                                           Opening{4, -1, 10, 4, {0, 4}}, Opening{5, 7, 7, 7, {0}},
                                           Opening{6, 10, 10, 1, {0, 1}},
                                           Opening{7, 0, 0, 3, {0, 3}}),
                         [](const ::testing::TestParamInfo<Opening>& c) {
                             return "Level" + std::to_string(c.param.level);
                         });

// ---- the waypoint driver on every level ----------------------------------------------------

// After every frame's updates: the lap labels shown, the frames the waypoint follower said the
// car faces the wrong way, and its wraps from the last waypoint back to the first.
class DriveWatch : public engine::Behaviour {
public:
    const game::AIVehicle* follower = nullptr;
    const engine::TextLabel* lapLabel = nullptr;
    Texts lapLabels;
    int wrongWayFrames = 0;
    int wraps = 0;

    void onLateUpdate() override {
        if (lapLabels.empty() || lapLabels.back() != lapLabel->text)
            lapLabels.push_back(lapLabel->text);
        if (game::GameManager::carWrongWay) ++wrongWayFrames;
        if (follower->current_Node < lastNode_) ++wraps;
        lastNode_ = follower->current_Node;
    }

private:
    int lastNode_ = 0;
};

struct Drive {
    int level;
    bool pastTheClock;  // after the win, run to LevelTime + 10 s while the replay plays
};

void PrintTo(const Drive& d, std::ostream* os) {
    *os << "level " << d.level;
}

class LevelDrive : public RealLevel, public ::testing::WithParamInterface<Drive> {
protected:
    void addDriver() {
        rt.assemble([&] {
            engine::SceneObject& o = engine::SceneObject::create("TestDriver");
            driver = &o.addComponent<game::WaypointDriver>();
            driver->waypoints = waypoints();
            grass = &o.addComponent<track_test::GrassWatch>();
            grass->car = &car();
            watch = &o.addComponent<DriveWatch>();
            watch->follower = car().getComponent<game::AIVehicle>();
            watch->lapLabel = rt.find("LapsText")->getComponent<engine::TextLabel>();
        });
    }
    bool ended() const { return open("MissionWinPanel") || open("LevelFailPanel"); }

    game::WaypointDriver* driver = nullptr;
    track_test::GrassWatch* grass = nullptr;
    DriveWatch* watch = nullptr;
};

TEST_P(LevelDrive, TheDriverWinsInTimeOnTheRoadAndTheCoinsAreBankedOnce) {
    const Drive& d = GetParam();
    laterLevel();
    openLevel(d.level);
    addDriver();
    while (!ended() && elapsed() < track.LevelTime) ui.runFrames(1);

    const double wonAt = elapsed();
    const int coins = game::DriftManager::earnedCoin;
    const float points = game::DriftManager::instance->totalDriftScore;
    std::printf(
        "[ level    ] Level%d \"%s\" %s: %d of %d laps in %.1f s (LevelTime %.0f s), "
        "%.0f points, %d drifts, %d coins\n",
        d.level, track.name.c_str(), car().name().c_str(), laps().CurrentLap, track.TotalLaps,
        wonAt, track.LevelTime, points, driver->drifts, coins);

    ASSERT_TRUE(open("MissionWinPanel")) << "not won within the level's time";
    EXPECT_LT(wonAt, track.LevelTime - 1) << "s; the clock fails the level at LevelTime - 1";
    EXPECT_EQ(laps().CurrentLap, track.TotalLaps);
    Texts labels;
    for (int lap = 0; lap < track.TotalLaps; ++lap)
        labels.push_back(std::to_string(lap) + " / " + std::to_string(track.TotalLaps));
    EXPECT_EQ(watch->lapLabels, labels) << "the completing pass leaves the label as it was";
    EXPECT_TRUE(rt.find("Checkpoints")->transform().children().empty())
        << "every checkpoint went when the car first passed it";
    EXPECT_EQ(watch->wrongWayFrames, 0) << "the follower said wrong way on a correct lap";
    EXPECT_GE(watch->wraps, track.TotalLaps - 1) << "the follower wraps into every later lap";
    EXPECT_LT(grass->longestRun, 0.5) << "s with wheels on the grass";
    EXPECT_EQ(respawn().respawns, 0);
    EXPECT_GT(coins, 0);
    const float balance = keys::DefaultBalance + static_cast<float>(coins);
    EXPECT_EQ(store->getFloat(keys::TotalScore), balance);
    EXPECT_EQ(text("EarnedCoins_Complete"), std::to_string(coins));

    game::Vexa_Recorder& replay = *game::Vexa_SceneManager::Instance()->recorder;
    EXPECT_EQ(replay.mode, game::Vexa_Recorder::Mode::Play);
    if (d.pastTheClock) {
        const int lapsAtWin = laps().CurrentLap;
        while (elapsed() < track.LevelTime + 10) ui.runFrames(1);
        EXPECT_GT(laps().CurrentLap, lapsAtWin) << "the replayed car crossed the finish line";
        EXPECT_EQ(replay.mode, game::Vexa_Recorder::Mode::Play)
            << "the crossing toggled the replay off";
        EXPECT_NE(text("TimeDisplay"), "00:00") << "the clock stopped at the win";
    } else {
        runSeconds(2);
    }
    EXPECT_EQ(store->getFloat(keys::TotalScore), balance) << "banked once";
    const std::string level = std::to_string(d.level);
    EXPECT_EQ(analytics(), (Texts{"level_start " + level, "level_complete " + level}));
    EXPECT_TRUE(open("MissionWinPanel"));
    EXPECT_FALSE(open("LevelFailPanel"));
    EXPECT_EQ(text("LapsText"), labels.back());
    EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrive,
                         ::testing::Values(Drive{1, false}, Drive{2, false}, Drive{3, false},
                                           Drive{4, true}, Drive{5, false}, Drive{6, false},
                                           Drive{7, false}),
                         [](const ::testing::TestParamInfo<Drive>& d) {
                             return "Level" + std::to_string(d.param.level);
                         });

// ---- the finish line ------------------------------------------------------------------------

struct Crossing {
    const char* name;
    std::optional<int> lapsInTheFile;     // "TotalLaps" of the track file; none: as shipped (2)
    std::optional<int> lapsOnTheCounter;  // set on the lap counter once the level has started
    const char* carTag;
    int counted;  // passes
    bool wins;
    const char* label;  // after the crossing
};

void PrintTo(const Crossing& c, std::ostream* os) {
    *os << c.name;
}

class FinishLine : public RealLevel, public ::testing::WithParamInterface<Crossing> {};

// Level 3 is driven in two laps. The car is set down just before the finish line and driven
// through it.
TEST_P(FinishLine, TheFirstCrossingCountsForThePlayerCarOnly) {
    const Crossing& c = GetParam();
    constexpr int level = 3;
    if (c.lapsInTheFile) {
        editContent(scenes::levelTrackFile(level),
                    [&c](nlohmann::json& file) { file["TotalLaps"] = *c.lapsInTheFile; });
    }
    laterLevel();
    openLevel(level);
    if (c.lapsOnTheCounter) laps().TotalLaps = *c.lapsOnTheCounter;
    car().sceneObject().setTag(c.carTag);

    placeCar(-2);  // the waypoint before the start, a few metres before the finish line
    holdGas();
    runSeconds(3);
    EXPECT_EQ(laps().CurrentLap, c.counted);
    EXPECT_EQ(open("MissionWinPanel"), c.wins);
    EXPECT_EQ(text("LapsText"), c.label);
    EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Laps, FinishLine,
    ::testing::Values(Crossing{"TwoLaps", {}, {}, "Player", 1, false, "1 / 2"},
                      Crossing{"OneLapInTheTrackFile", 1, {}, "Player", 1, true, "0 / 1"},
                      Crossing{"NoLapsOnTheCounter", {}, 0, "Player", 1, true, "0 / 2"},
                      Crossing{"ACarNotTaggedPlayer", {}, {}, "AI", 0, false, "0 / 2"}),
    [](const ::testing::TestParamInfo<Crossing>& c) { return c.param.name; });

// ---- the respawn and a refused level -------------------------------------------------------

TEST_F(RealLevel, TheChosenRosterCarIsPutBackOnTheRoadWhenItLeavesTheWorld) {
    laterLevel();
    store->setInt(keys::CurrentCar, 6);
    openLevel(5);
    runSeconds(1);
    engine::RigidBody& body = *car().getComponent<engine::RigidBody>();
    body.teleport({0, -20, 0}, Quaternion::identity());
    runSeconds(0.1);
    EXPECT_EQ(respawn().respawns, 1);
    const engine::Transform& start = waypoints().back()->transform();  // the start's waypoint
    EXPECT_EQ(car().name(), "Cars6");
    EXPECT_LT(Vector3::distance(car().transform().position(), start.position()), 1.0f);
    EXPECT_GT(Vector3::dot(car().transform().forward(), start.forward()), 0.99f);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(RealLevel, ALevelWhoseHudHasNoCountInIsRefusedAndNothingOfItIsLeft) {
    editContent("ui/level_hud.json", [](nlohmann::json& hud) {
        auto& widgets = hud["widgets"];
        for (auto it = widgets.begin(); it != widgets.end(); ++it) {
            if ((*it)["name"] == game::GameManager::startCountingName) {
                widgets.erase(it);
                break;
            }
        }
    });
    laterLevel();
    try {
        openLevel(2);
        FAIL() << "the level was built";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), engine::contentPath("ui/level_hud.json").string());
    }
    EXPECT_EQ(rt.find("GameManager"), nullptr);
    EXPECT_EQ(rt.findObjectOfType<game::Vexa_CarControllerV3>(), nullptr);
}

}  // namespace
