#pragma once
// The per-scene vehicle registry: tracks the cars that announced themselves, names the active
// player vehicle that the on-screen controls, the recorder, the chase camera and the wheel swap
// act on, and owns the scene's replay recorder.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/replay/Vexa_Recorder.h"

namespace engine {
class Camera;
}

namespace game {

class Vexa_Camera;
class Vexa_CarControllerV3;

class Vexa_SceneManager : public engine::Behaviour {
public:
    using RecordMode = Vexa_Recorder::Mode;

    static engine::Ref<Vexa_SceneManager> instance;
    // The registry of the running scene: the published one, else the first active one, else a
    // new "_VexaSceneManager" object with a registry.
    static Vexa_SceneManager* Instance();

    engine::Ref<Vexa_CarControllerV3> activePlayerVehicle;
    // The chase camera: the last one enabled, pointed at every player car that registers.
    engine::Ref<Vexa_Camera> activePlayerCamera;
    engine::Ref<engine::Camera> activeMainCamera;
    bool registerFirstVehicleAsPlayer = true;
    bool disableUIWhenNoPlayerVehicle = false;
    engine::Ref<Vexa_Recorder> recorder;
    RecordMode recordMode = RecordMode::Neutral;
    float orgTimeScale = 1;
    std::vector<engine::Ref<Vexa_CarControllerV3>> allVehicles;

    void RegisterPlayer(Vexa_CarControllerV3& vehicle);
    void RegisterPlayer(Vexa_CarControllerV3& vehicle, bool isControllable);
    void RegisterPlayer(Vexa_CarControllerV3& vehicle, bool isControllable, bool engineState);
    void DeRegisterPlayer();

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void VexaCarControllerV3_OnVexaSpawned(Vexa_CarControllerV3* car);
    void VexaCarControllerV3_OnVexaDestroyed(Vexa_CarControllerV3* car);
    void VexaCamera_OnVexaCameraSpawned(engine::SceneObject* camera);
    void pointCamera(Vexa_CarControllerV3& vehicle);
    void subscribe();
    void unsubscribe();

    std::uint64_t cameraToken_ = 0;
    std::uint64_t spawnedToken_ = 0;
    std::uint64_t destroyedToken_ = 0;
};

}  // namespace game
