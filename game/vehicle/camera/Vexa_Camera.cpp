/*
 * Runs the player camera frame by frame: it gathers the car and its views, smooths speed and field
 * of view, and picks the view that places the rig. SetTarget stores the car and GetTarget collects
 * what belongs to it; onUpdate repeats that search while the car or its body is missing.
 * onLateUpdate then runs the current view and handles mode changes last, so a newly chosen mode is
 * first shown in the next frame.
 */
#include "game/vehicle/camera/Vexa_Camera.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/vehicle/camera/Vexa_CameraConfig.h"
#include "game/vehicle/camera/Vexa_CameraView.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
using engine::math::lerp;

engine::StaticEvent<engine::SceneObject*> Vexa_Camera::OnVexaCameraSpawned;

namespace {

constexpr float autoChangeSeconds = 10;  // s between automatic view changes

}  // namespace

void Vexa_Camera::onCreate() {
    thisCam = getComponentInChildren<engine::Camera>(true);
}

void Vexa_Camera::onEnable() {
    // The callback captures this camera, so onDisable has to end the subscription with the token
    // kept here.
    collisionToken_ = Vexa_CarControllerV3::OnVexaPlayerCollision.subscribe(
        *this, [this](Vexa_CarControllerV3*, const engine::Collision& collision) {
            OnCollision(collision);
        });
    OnVexaCameraSpawned.raise(&sceneObject());
}

void Vexa_Camera::onDisable() {
    Vexa_CarControllerV3::OnVexaPlayerCollision.unsubscribe(collisionToken_);
}

void Vexa_Camera::SetTarget(engine::SceneObject& player) {
    playerCar = player.getComponent<Vexa_CarControllerV3>();
    GetTarget();
}

// With both references empty onLateUpdate returns at once, and the rig stays where it was until
// SetTarget is called again.
void Vexa_Camera::RemoveTarget() {
    transform().setParent(nullptr);
    playerCar.reset();
    playerRigid.reset();
}

void Vexa_Camera::GetTarget() {
    if (!playerCar) return;
    engine::SceneObject& car = playerCar->sceneObject();
    // A car without a config keeps the framing already set, which may come from the previous car.
    if (const auto* config = car.getComponent<Vexa_CameraConfig>()) {
        TPSDistance = config->distance;
        TPSHeight = config->height;
    }
    playerRigid = car.getComponent<engine::RigidBody>();

    // Cleared before the search so that no view of a former car remains; the first view found of
    // each kind wins.
    hoodCamera.reset();
    wheelCamera.reset();
    for (Vexa_CameraView* view : car.getComponentsInChildren<Vexa_CameraView>()) {
        if (view->kind == Vexa_CameraView::Kind::Hood && !hoodCamera) hoodCamera = view;
        if (view->kind == Vexa_CameraView::Kind::Wheel && !wheelCamera) wheelCamera = view;
    }
    fixedCamera.reset();
    cinematicCamera.reset();
    // Fixed and cinematic views belong to the scene, not the car, so the whole runtime is
    // searched.
    for (Vexa_CameraView* view : engine::Runtime::current().findObjectsOfType<Vexa_CameraView>()) {
        if (view->kind == Vexa_CameraView::Kind::Fixed && !fixedCamera) fixedCamera = view;
        if (view->kind == Vexa_CameraView::Kind::Cinematic && !cinematicCamera)
            cinematicCamera = view;
    }
    ResetCamera();
}

void Vexa_Camera::ResetCamera() {
    collisionPos = Vector3::zero();
    collisionRot = Quaternion::identity();
    TPSTiltAngle = 0;
    if (thisCam) {
        thisCam->transform().setLocalPosition(Vector3::zero());
        thisCam->transform().setLocalRotation(Quaternion::identity());
        thisCam->orthographic = false;
    }
    if (pivot) {
        pivot->transform().setLocalPosition(Vector3::zero());
        pivot->transform().setLocalRotation(Quaternion::identity());
    }
    orbitX = 0;
    orbitY = 0;
    // The chase view places the rig's root in world space, so the root must not hang below another
    // object. The field of view starts out towards its widest value until TPS() computes one from
    // speed.
    if (cameraMode == CameraMode::TPS) {
        transform().setParent(nullptr);
        targetFieldOfView = TPSMaximumFOV;
    }
}

// Steps through positions 1 to 5 and skips views that are not available. The loop always ends,
// because passing 5 returns to the chase view: with every other view off, a call from 0 tries 1 to
// 5, reaches 6 and settles on 0.
void Vexa_Camera::ChangeCamera() {
    for (;;) {
        ++cameraSwitchCount;
        if (cameraSwitchCount > 5) {
            cameraSwitchCount = 0;
            ChangeCamera(CameraMode::TPS);
            return;
        }
        if (modeAvailable(cameraSwitchCount)) {
            ChangeCamera(static_cast<CameraMode>(cameraSwitchCount));
            return;
        }
    }
}

bool Vexa_Camera::modeAvailable(int switchCount) const {
    switch (static_cast<CameraMode>(switchCount)) {
        case CameraMode::FPS:
            return useHoodCameraMode && hoodCamera;
        case CameraMode::WHEEL:
            return useWheelCameraMode && wheelCamera;
        case CameraMode::FIXED:
            return useFixedCameraMode && fixedCamera;
        case CameraMode::CINEMATIC:
            return useCinematicCameraMode && cinematicCamera;
        case CameraMode::TOP:
            return useTopCameraMode;
        case CameraMode::TPS:
            return true;
    }
    return false;
}

// Sets the mode only; onLateUpdate sees that it differs from lastCameraMode and resets the view.
void Vexa_Camera::ChangeCamera(CameraMode mode) {
    cameraMode = mode;
}

void Vexa_Camera::ToggleCamera(bool state) {
    isRendering = state;
}

// A drag of 100 pixels to the side turns the orbit by 100 * 7.5 * 0.02 = 15 degrees at the default
// gain. The pitch limits are applied later, in ORBIT(). Restarting the timer makes the delay
// before the view returns behind the car count from the latest drag.
void Vexa_Camera::OnDrag(engine::Vector2 dragDelta) {
    orbitX += dragDelta.x * orbitXSpeed * 0.02f;
    orbitY += dragDelta.y * orbitYSpeed * -0.02f;
    orbitResetTimer = 0;
}

void Vexa_Camera::onUpdate() {
    engine::SceneObject& cameraObject = thisCam->sceneObject();
    if (!isRendering) {
        if (cameraObject.activeSelf()) cameraObject.setActive(false);
        return;
    }
    // The frame that switches the camera back on does nothing else; easing resumes in the next
    // one.
    if (!cameraObject.activeSelf()) {
        cameraObject.setActive(true);
        return;
    }
    if (!playerCar || !playerRigid) {
        GetTarget();
        return;
    }
    const float dt = engine::Time::deltaTime();
    playerSpeed = lerp(playerSpeed, playerCar->speed, dt * 5);
    // In the car's own axes x is the sideways slide, from which the chase view takes its lean.
    playerVelocity = playerCar->transform().inverseTransformDirection(playerRigid->velocity());
    // Falls by 5 per second, so the largest shake phase of 10 lasts about two seconds.
    if (index > 0) index -= dt * 5;
    thisCam->fieldOfView = lerp(thisCam->fieldOfView, targetFieldOfView, dt * 1.5f);
}

void Vexa_Camera::onLateUpdate() {
    if (!playerCar || !playerRigid || !playerCar->sceneObject().activeInHierarchy()) return;
    // Where the camera looks matters only to a picture; an unseen run keeps the modes going.
    const bool seen = sceneObject().runtime().presented();
    if (seen) runView();
    // The reset follows the new mode's first run, so it clears the camera and pivot offsets which
    // that run left.
    if (cameraMode != lastCameraMode && seen) ResetCamera();
    lastCameraMode = cameraMode;

    autoChangeCameraTimer += engine::Time::deltaTime();
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    if (settings && engine::Input::getKeyDown(settings->changeCameraKB)) {
        ChangeCamera();
    } else if (useAutoChangeCamera && autoChangeCameraTimer > autoChangeSeconds) {
        autoChangeCameraTimer = 0;
        ChangeCamera();
    }
}

void Vexa_Camera::runView() {
    switch (cameraMode) {
        case CameraMode::TPS:
            TPS();
            if (useOrbitInTPSCameraMode) ORBIT();
            break;
        case CameraMode::FPS:
            FPS();
            break;
        case CameraMode::WHEEL:
            WHEEL();
            break;
        case CameraMode::FIXED:
            FIXED();
            break;
        case CameraMode::CINEMATIC:
            CINEMATIC();
            break;
        case CameraMode::TOP:
            TOP();
            break;
    }
}

}  // namespace game
