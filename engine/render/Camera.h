#pragma once
// A view into the scene. Game code finds "the" camera through main(); the renderer draws every
// active, enabled camera.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Camera : public Behaviour {
public:
    static constexpr const char* mainCameraTag = "MainCamera";

    float fieldOfView = 60;      // degrees, vertical
    float nearClipPlane = 0.3f;  // m
    float farClipPlane = 1000;   // m
    bool orthographic = false;
    float orthographicSize = 5;  // m, half the view height when orthographic

    // Lookups answer for the current runtime only.
    // The first active, enabled camera tagged "MainCamera", in creation order; nullptr if none.
    static Camera* main();
    // The camera the renderer is drawing with while it draws; otherwise the main camera.
    static Camera* current();
    // Active, enabled cameras in creation order.
    static std::vector<Camera*> allCameras();

    // Renderer: marks the camera being drawn (nullptr when drawing ends).
    static void setRendering(Camera* camera);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
