#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

Ref<Camera> Camera::rendering_;
std::vector<Camera*> Camera::enabled_;

void Camera::onEnable() {
    // Kept in creation order so main() and allCameras() answer as a scene scan would.
    const auto at = std::upper_bound(
        enabled_.begin(), enabled_.end(), this,
        [](const Camera* a, const Camera* b) { return a->creationOrder() < b->creationOrder(); });
    enabled_.insert(at, this);
}

void Camera::onDisable() {
    std::erase(enabled_, this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* c : enabled_) {
        if (&c->sceneObject().runtime() == &Runtime::current()) cameras.push_back(c);
    }
    return cameras;
}

Camera* Camera::main() {
    for (Camera* c : enabled_) {
        if (c->compareTag(mainCameraTag) && &c->sceneObject().runtime() == &Runtime::current())
            return c;
    }
    return nullptr;
}

Camera* Camera::current() {
    if (Camera* drawing = rendering_.tryGet()) return drawing;
    return main();
}

void Camera::setRendering(Camera* camera) {
    rendering_ = camera;
}

}  // namespace engine
