// The chase view, its orbit step and the impact shake.
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
using engine::math::clamp;
using engine::math::lerp;

namespace {

constexpr float orbitResetSpeed = 10;    // km/h above which an orbit drifts back behind the car
constexpr float orbitResetDelay = 2;     // s of such driving before it does
constexpr float occlusionOffset = 0.2f;  // m the camera stays in front of an obstacle
constexpr float minimumShake = 5;        // m/s of impact along the contact normal

}  // namespace

void Vexa_Camera::TPS() {
    const Vexa_CarControllerV3& car = *playerCar;
    // The view follows the car where it is drawn (between its last two physics steps).
    const Vector3 carPosition = playerRigid->drawnPosition();
    const Quaternion carRotation = playerRigid->drawnRotation();
    const float dt = engine::Time::deltaTime();

    // Reversing swings the view to the front, and an orbit does not survive the swing.
    if (car.direction != lastDirection) {
        direction = car.direction;
        orbitX = 0;
        orbitY = 0;
    }
    lastDirection = car.direction;

    const float yaw = (direction == 1 ? 0.0f : 180.0f) + (useOrbitInTPSCameraMode ? orbitX : 0.0f);
    const float pitch = useOrbitInTPSCameraMode ? orbitY : 0.0f;
    wantedRotation = carRotation * Quaternion::euler(0, yaw, 0) * Quaternion::euler(pitch, 0, 0);
    const Vexa_Settings* settings = Vexa_Settings::Instance();
    if (settings && engine::Input::getKey(settings->lookBackKB))
        wantedRotation = wantedRotation * Quaternion::euler(0, 180, 0);

    // The view starts where it belongs instead of swinging in from wherever the rig was.
    if (engine::Time::time() <= 1.0) {
        currentRotation = wantedRotation;
    } else {
        currentRotation =
            Quaternion::lerp(currentRotation, wantedRotation, TPSRotationDamping * dt);
    }

    TPSTiltAngle = lerp(0, TPSTiltMaximum * clamp(-playerVelocity.x, -1.0f, 1.0f),
                        std::fabs(playerVelocity.x) / 50) *
                   TPSTiltMultiplier;

    // Lower and closer with speed: full framing at standstill, three quarters from 100 km/h.
    const float speedFactor = lerp(1, 0.75f, playerRigid->velocity().magnitude() * 3.6f / 100);

    targetPosition = carPosition -
                     (currentRotation * Vector3::forward()) * TPSDistance * speedFactor +
                     Vector3::up() * TPSHeight * speedFactor;
    transform().setPosition(targetPosition);

    engine::Transform& cam = thisCam->transform();
    cam.setLocalPosition(Vector3::lerp(cam.localPosition(), {TPSTiltAngle / 10, 0, 0}, dt * 3));

    transform().lookAt(carPosition);
    transform().setEulerAngles(
        {currentRotation.eulerAngles().x + TPSPitchAngle * speedFactor, transform().eulerAngles().y,
         TPSYawAngle - clamp(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum)});

    // The shake fades out.
    collisionPos =
        Vector3::lerp(collisionPos, Vector3::zero(), engine::Time::unscaledDeltaTime() * 5);
    if (dt != 0) collisionRot = Quaternion::lerp(collisionRot, Quaternion::identity(), dt * 5);
    engine::Transform& pivotPose = pivot->transform();
    pivotPose.setLocalPosition(Vector3::lerp(pivotPose.localPosition(), collisionPos, dt * 10));
    pivotPose.setLocalRotation(Quaternion::lerp(pivotPose.localRotation(), collisionRot, dt * 10));

    targetFieldOfView =
        lerp(TPSMinimumFOV, TPSMaximumFOV, std::fabs(playerSpeed) / 150) + std::cos(index) * 5;

    if (useOcclusion) {
        engine::RaycastHit hit;
        if (engine::Physics::linecast(carPosition, transform().position(), hit, occlusionLayerMask,
                                      engine::QueryTriggers::Ignore, playerRigid.tryGet()))
            transform().setPosition(hit.point + hit.normal * occlusionOffset);
    }
}

void Vexa_Camera::ORBIT() {
    orbitY = clamp(orbitY, minOrbitY, maxOrbitY);
    orbitRotation = Quaternion::euler(orbitY, orbitX, 0);
    if (playerSpeed > orbitResetSpeed && std::fabs(orbitX) > 1)
        orbitResetTimer += engine::Time::deltaTime();
    if (playerSpeed > orbitResetSpeed && orbitResetTimer >= orbitResetDelay) {
        orbitX = 0;
        orbitY = 0;
        orbitResetTimer = 0;
    }
}

void Vexa_Camera::OnCollision(const engine::Collision& collision) {
    if (!isRendering || cameraMode != CameraMode::TPS || collision.contacts.empty()) return;
    const Vector3 normal = collision.contacts.front().normal;
    // Only the part of the impact across the rig's up axis shakes it.
    const Vector3 v =
        collision.relativeVelocity * (1 - std::fabs(Vector3::dot(transform().up(), normal)));
    const float c = std::fabs(Vector3::dot(normal, v.normalized()));
    if (v.magnitude() * c < minimumShake) return;

    collisionVector = transform().inverseTransformDirection(v) / 30;
    collisionPos -= collisionVector * 5;
    collisionRot = Quaternion::euler(collisionVector.z * -10, collisionVector.y * -10,
                                     collisionVector.x * -10);
    targetFieldOfView =
        thisCam->fieldOfView - clamp(collision.relativeVelocity.magnitude(), 0.0f, 15.0f);
    index = clamp(c * v.magnitude() * 50, 0.0f, 10.0f);
}

}  // namespace game
