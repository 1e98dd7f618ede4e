#include "game/level/DriftManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "game/progress/NumberDisplay.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

engine::Ref<DriftManager> DriftManager::instance;
std::int32_t DriftManager::earnedCoin = 0;

namespace {

constexpr const char* stopDriftNowName = "stopDriftNow";
constexpr const char* driftFactorName = "DriftFactor";
constexpr const char* detectRoadName = "detectRoad";

// Six coins per whole banked point. A total too large for the coin count saturates rather
// than wrapping.
std::int32_t coinsFor(float total) {
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    const double coins = 6.0 * std::trunc(static_cast<double>(total));
    if (!(coins < most)) return std::numeric_limits<std::int32_t>::max();
    if (coins < -most) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(coins);
}

}  // namespace

void DriftManager::StartDrfit() {
    showScoreLabel(true);
    if (isRoutineRunning(stopDriftNowName)) stopRoutine(stopDriftNowName);
    isDrifting = true;
}

void DriftManager::StopDrift() {
    if (isRunningDrift) return;
    // As designed, every non-sliding step starts one more timer and the next StartDrfit cancels
    // them all; each does the same, so together they act as the one timer of the first
    // non-sliding step, which is the one kept here. A timer started with no drift open and the
    // label hidden would change nothing when it ran out, so none is started: a car that is not
    // drifting costs the scorer nothing.
    if (isRoutineRunning(stopDriftNowName)) return;
    if (!isDrifting && !driftScoreText->sceneObject().activeSelf()) return;
    startRoutine(stopDriftNowName, stopDriftNow());
}

engine::Routine DriftManager::stopDriftNow() {
    co_await engine::WaitSeconds{driftTime};
    showScoreLabel(false);
    if (!isDriftingTemp) isDrifting = false;
    isRunningDrift = false;
}

engine::Routine DriftManager::DriftFactor() {
    for (;;) {
        driftFactorText->text = defaultFloatText(driftFactor);
        co_await engine::WaitSeconds{5.0};
        driftFactor += 1;
    }
}

engine::Routine DriftManager::detectRoad() {
    showDebug = false;
    for (;;) {
        checkRoad();
        co_await engine::WaitSeconds{roadCheckInterval};
    }
}

std::optional<DriftManager::RoadProbe> DriftManager::playerCarProbe() {
    // Only a registry that exists: the road test must not create one as a side effect.
    const Vexa_SceneManager* registry = Vexa_SceneManager::instance.tryGet();
    if (!registry) registry = engine::Runtime::current().findObjectOfType<Vexa_SceneManager>();
    const Vexa_CarControllerV3* car = registry ? registry->activePlayerVehicle.tryGet() : nullptr;
    if (!car) return std::nullopt;
    return RoadProbe{car->transform().position(), car->rigid.tryGet()};
}

void DriftManager::checkRoad() {
    const std::optional<RoadProbe> probe = roadProbe ? roadProbe() : playerCarProbe();
    if (!probe) {
        isOnRoad = false;
        return;
    }
    const engine::Vector3 end = probe->origin + engine::Vector3::down() * roadProbeDepth;
    hit = {};
    const bool grounded =
        engine::Physics::linecast(probe->origin, end, hit, engine::layers::defaultQuery,
                                  engine::QueryTriggers::Ignore, probe->carBody);
    const engine::SceneObject* ground = grounded ? hit.sceneObject() : nullptr;
    isOnRoad = ground && ground->compareTag(roadTag);
}

void DriftManager::onStart() {
    instance = this;
    earnedCoin = 0;
    totalDriftScoreText->text = defaultFloatText(totalDriftScore);
    if (roadDetection) startRoutine(detectRoadName, detectRoad());
    if (driftMode == DriftMode::Normal) isDrift = true;
}

void DriftManager::onUpdate() {
    if (isDrift) {
        if (driftMode == DriftMode::Normal) score();
        return;
    }
    // Scoring has stopped: bank what is open, leave the labels as they are.
    showScoreLabel(false);
    if (!saved) {
        totalDriftScore = totalDriftScore + driftScore * driftFactor;
        saved = true;
        driftScore = 0;
    }
}

void DriftManager::score() {
    if (isDrifting) {
        if (isDriftingTemp && (!roadDetection || isOnRoad)) driftScore += speed / 100;
        if (!driftScoreMenu->activeSelf()) {
            driftScoreMenu->setActive(true);
            startRoutine(driftFactorName, DriftFactor());
        }
        showDriftPoints();
        // From the banked total only: the open drift reaches the coins with the next drift.
        earnedCoin = coinsFor(totalDriftScore);
        saved = false;
        return;
    }
    if (!saved) {
        const float banked = totalDriftScore + driftScore * driftFactor;
        saved = true;
        driftScore = 0;
        totalDriftScore = banked;
        totalDriftScoreText->text = floorText(banked);
    }
    if (driftScoreMenu->activeSelf()) {
        driftScoreMenu->setActive(false);
        stopRoutine(driftFactorName);
        driftFactor = 1;
    }
}

void DriftManager::showDriftPoints() {
    // Written every frame of a drift, but the whole points change a few times a second: the
    // text is made again only when they did, or when something else wrote the label.
    const float whole = std::floor(driftScore);
    std::string& text = driftScoreText->text;
    if (whole == shownDriftPoints_ && text == shownDriftText_) return;
    text = floorText(driftScore);
    shownDriftPoints_ = whole;
    shownDriftText_ = text;
}

void DriftManager::showScoreLabel(bool shown) {
    driftScoreText->sceneObject().setActive(shown);
}

}  // namespace game
