#pragma once
// The drift scorer of a level: turns the player car's sideways sliding into points and coins.
// The car calls StartDrfit/StopDrift every physics step and writes isDriftingTemp and speed
// every frame; the level controller clears isDrift at level end and reads earnedCoin.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/ui/TextLabel.h"
#include "game/level/DriftMode.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace engine {
class RigidBody;
}

namespace game {

class DriftManager : public engine::Behaviour, public Vexa_CarControllerV3::DriftScorer {
public:
    static engine::Ref<DriftManager> instance;

    DriftMode driftMode = DriftMode::Normal;
    float driftScore = 0;       // points of the open drift, before the multiplier
    float totalDriftScore = 0;  // banked points of the level
    engine::Ref<engine::TextLabel> driftScoreText;
    engine::Ref<engine::TextLabel> totalDriftScoreText;
    engine::Ref<engine::SceneObject> driftScoreMenu;
    bool isDrifting = false;
    bool saved = false;
    float speed = 0;  // km/h, written by the car every frame
    bool canDrift = false;
    float driftDelaySpeed = 10;  // km/h
    bool isDriftingTemp = false;
    bool isRunningDrift = false;
    float driftTime = 1;         // s a drift stays open after the slide stops
    float driftFactorDelay = 1;  // s
    engine::Ref<engine::TextLabel> driftFactorText;
    float driftFactor = 1;
    engine::RaycastHit hit;
    bool showDebug = false;
    engine::Color color = engine::Color::green();
    bool roadDetection = false;
    std::string roadTag = "Road";
    bool isOnRoad = false;
    static std::int32_t earnedCoin;
    bool isDrift = false;

    // Where the road test casts from: the player car's position, and its body so the cast
    // does not hit the car itself. Returning nothing means there is no car yet. Unset, it
    // follows the scene registry's active player vehicle.
    struct RoadProbe {
        engine::Vector3 origin;
        const engine::RigidBody* carBody = nullptr;
    };
    std::function<std::optional<RoadProbe>()> roadProbe;

    static constexpr double roadCheckInterval = 0.1;  // s of game time
    static constexpr float roadProbeDepth = 3.0f;     // m below the car's origin

    void StartDrfit() override;
    void StopDrift() override;
    void feedFromCar(bool drifting, float kmh) override {
        isDriftingTemp = drifting;
        speed = kmh;
    }

    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine stopDriftNow();
    engine::Routine DriftFactor();
    engine::Routine detectRoad();

    void score();
    void checkRoad();
    static std::optional<RoadProbe> playerCarProbe();
    void showScoreLabel(bool shown);
    void showDriftPoints();

    float shownDriftPoints_ = std::numeric_limits<float>::quiet_NaN();  // whole points shown
    std::string shownDriftText_;  // the text they were shown as
};

}  // namespace game
