#pragma once
// The showroom camera: turns slowly round the shown car while nobody touches the screen,
// follows a one-finger drag (the mouse on a desktop), zooms with a two-finger pinch on a phone,
// and keeps its pitch within limits. The garage swaps the car under it without telling it.
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"

namespace game {

class Vexa_CameraOrbit : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;  // the point orbited
    float distance = 10;                      // m, orbit radius
    float xSpeed = 250;                       // yaw gain
    float ySpeed = 120;                       // pitch gain
    float yMinLimit = -20;                    // degrees, lowest pitch
    float yMaxLimit = 80;                     // degrees, highest pitch
    float rotationSpeed = 0;                  // idle turning rate factor

    // The camera follows the pointer; and the pointer is down (written here, read by no code).
    static bool isDrag;
    static bool isMousePressed;

    // Folds an angle below −360 or above 360 by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void onGui() override;

private:
    static constexpr float pinchStep = 1;             // m: most the radius changes per GUI event
    static constexpr float minPinchDistance = 3;      // m
    static constexpr float maxPinchDistance = 8;      // m
    static constexpr float swipeThreshold = 5;        // px on both axes to keep following briefly
    static constexpr double countingInterval = 0.02;  // s

    void DefaultCameraPose();
    void StartCounting();
    void pinch();

    float x = 0;                            // degrees, yaw
    float y = 0;                            // degrees, pitch
    [[maybe_unused]] float xx = 0, yy = 0;  // not used
    float counter = 0;                      // s of game time counted by StartCounting
    engine::Vector3 mouseUpPosition;
    engine::Vector3 mouseDownPosition;
    float xMouseMoved = 0, yMouseMoved = 0;  // px, from press to release
    engine::Vector3 position;                // default pose, computed at start
    engine::Quaternion rotation;
};

}  // namespace game
