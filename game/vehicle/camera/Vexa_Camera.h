#pragma once
// The level's player camera. Its own view is the chase view (TPS) behind the player car: it
// swings round with the car, sits lower and closer with speed, leans in slides, widens its field
// of view with speed, shakes on hard impacts, orbits while the player drags and pulls in front
// of anything between it and the car. The other view modes look from Vexa_CameraView places and
// are reached only through ChangeCamera when allowed.
//
// The rig is scene content (see Vexa_CameraRig): this component on the rig's root, a pivot
// child that carries the impact shake, and the engine camera below the pivot.
//
// The class is split by concern across source files of the same name:
//   Vexa_Camera.cpp       lifecycle, target, frame sequence, mode cycle, view reset
//   Vexa_CameraTPS.cpp    chase view, orbit step, impact shake
//   Vexa_CameraViews.cpp  hood, wheel, fixed, cinematic and top views
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"

namespace engine {
class Camera;
class RigidBody;
}  // namespace engine

namespace game {

class Vexa_CameraView;
class Vexa_CarControllerV3;

class Vexa_Camera : public engine::Behaviour {
public:
    enum class CameraMode : std::int32_t {
        TPS = 0,
        FPS = 1,
        WHEEL = 2,
        FIXED = 3,
        CINEMATIC = 4,
        TOP = 5
    };

    // Raised with the rig's object whenever a player camera is enabled; the vehicle registry
    // makes it the active player camera.
    static engine::StaticEvent<engine::SceneObject*> OnVexaCameraSpawned;

    bool isRendering = true;
    engine::Ref<Vexa_CarControllerV3> playerCar;
    engine::Ref<engine::RigidBody> playerRigid;
    float playerSpeed = 0;           // km/h, smoothed
    engine::Vector3 playerVelocity;  // m/s in the car's own axes

    engine::Ref<engine::Camera> thisCam;     // found among the rig's children at creation
    engine::Ref<engine::SceneObject> pivot;  // between the rig and the camera; carries the shake

    CameraMode cameraMode = CameraMode::TPS;
    CameraMode lastCameraMode = CameraMode::TPS;
    int cameraSwitchCount = 0;  // position in the mode cycle, 0..5

    bool useOrbitInTPSCameraMode = true;
    bool useOcclusion = true;
    engine::LayerMask occlusionLayerMask = engine::layers::all;
    bool useAutoChangeCamera = false;
    float autoChangeCameraTimer = 0;  // s since the last automatic change

    // Which other views the cycle may select; each also needs its view to be present.
    bool useHoodCameraMode = false;
    bool useWheelCameraMode = false;
    bool useFixedCameraMode = false;
    bool useCinematicCameraMode = false;
    bool useTopCameraMode = false;
    engine::Ref<Vexa_CameraView> hoodCamera;       // on the car
    engine::Ref<Vexa_CameraView> wheelCamera;      // on the car
    engine::Ref<Vexa_CameraView> fixedCamera;      // in the scene
    engine::Ref<Vexa_CameraView> cinematicCamera;  // in the scene
    float TOPHeight = 30;                          // m above the car in the top view
    float TOPFieldOfView = 60;                     // degrees

    int direction = 1;      // car's driving direction as last seen: 1 forward, else reverse
    int lastDirection = 1;  // the same, one frame older

    float TPSDistance = 6;         // m behind the car, at standstill
    float TPSHeight = 2;           // m above the car, at standstill
    float TPSRotationDamping = 5;  // 1/s, how fast the view swings after the car
    float TPSTiltMaximum = 15;     // degrees of lean
    float TPSTiltMultiplier = 2;   // lean per unit of sideways speed share
    float TPSTiltAngle = 0;        // degrees, current lean
    float TPSPitchAngle = 7;       // degrees of extra downward pitch, at standstill
    float TPSYawAngle = 0;         // degrees of roll offset
    float targetFieldOfView = 48;  // degrees, what the field of view eases to
    float TPSMinimumFOV = 50;      // degrees, at standstill
    float TPSMaximumFOV = 70;      // degrees, at 150 km/h and above

    engine::Quaternion currentRotation;  // smoothed follow rotation
    engine::Quaternion wantedRotation;   // follow rotation the view swings to
    engine::Vector3 targetPosition;      // rig position computed this frame

    // Impact shake.
    engine::Vector3 collisionVector;  // the impact in the rig's axes, scaled down
    engine::Vector3 collisionPos;     // m, positional offset of the pivot
    engine::Quaternion collisionRot;  // rotational offset of the pivot
    float index = 0;                  // shake phase, decays to 0

    // Orbit by dragging.
    float orbitX = 0;  // degrees about up
    float orbitY = 0;  // degrees about right
    engine::Quaternion orbitRotation;
    float minOrbitY = -20;      // degrees
    float maxOrbitY = 80;       // degrees
    float orbitXSpeed = 7.5f;   // drag gain about up
    float orbitYSpeed = 5;      // drag gain about right
    float orbitResetTimer = 0;  // s the car has been moving while orbited

    // Points the camera at the car controller on `player`.
    void SetTarget(engine::SceneObject& player);
    void RemoveTarget();
    // The next available view mode; TPS when none other is allowed and present.
    void ChangeCamera();
    void ChangeCamera(CameraMode mode);
    void ToggleCamera(bool state);
    // Orbits the chase view by a pointer drag's delta (pixels).
    void OnDrag(engine::Vector2 dragDelta);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    void GetTarget();
    void ResetCamera();
    bool modeAvailable(int switchCount) const;
    void runView();
    // Chase view and what belongs to it.
    void TPS();
    void ORBIT();
    void OnCollision(const engine::Collision& collision);
    // Other views.
    void FPS();
    void WHEEL();
    void FIXED();
    void CINEMATIC();
    void TOP();
    void lookFrom(const Vexa_CameraView& view);
    void lookAtCarFrom(const Vexa_CameraView& view);

    std::uint64_t collisionToken_ = 0;
};

}  // namespace game
