// The views besides the chase view. None is allowed in the shipped content; they stay simple:
// the hood and wheel views ride with their place on the car, the fixed and cinematic views
// watch the car from their place in the scene, and the top view looks down on the car.
#include "game/vehicle/camera/Vexa_Camera.h"
#include "game/vehicle/camera/Vexa_CameraView.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void Vexa_Camera::lookFrom(const Vexa_CameraView& view) {
    const engine::Transform& place = view.transform();
    transform().setPositionAndRotation(place.position(), place.rotation());
    targetFieldOfView = view.fieldOfView;
}

void Vexa_Camera::lookAtCarFrom(const Vexa_CameraView& view) {
    transform().setPosition(view.transform().position());
    transform().lookAt(playerCar->transform().position());
    targetFieldOfView = view.fieldOfView;
}

void Vexa_Camera::FPS() {
    if (hoodCamera) lookFrom(*hoodCamera);
}

void Vexa_Camera::WHEEL() {
    if (wheelCamera) lookFrom(*wheelCamera);
}

void Vexa_Camera::FIXED() {
    if (fixedCamera) lookAtCarFrom(*fixedCamera);
}

void Vexa_Camera::CINEMATIC() {
    if (cinematicCamera) lookAtCarFrom(*cinematicCamera);
}

void Vexa_Camera::TOP() {
    const engine::Transform& car = playerCar->transform();
    Vector3 heading = car.forward();
    heading.y = 0;
    if (heading.sqrMagnitude() < 1e-6f) heading = Vector3::forward();
    // Looking straight down with the car's nose at the top of the picture.
    transform().setPositionAndRotation(car.position() + Vector3::up() * TOPHeight,
                                       Quaternion::lookRotation(Vector3::down(), heading));
    targetFieldOfView = TOPFieldOfView;
}

}  // namespace game
