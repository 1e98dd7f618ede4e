#include "engine/render/Camera.h"

#include "engine/core/Runtime.h"

namespace engine {

Ref<Camera> Camera::rendering_;

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = Runtime::current().findObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->activeAndEnabled(); });
    return cameras;
}

Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->compareTag(mainCameraTag)) return c;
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
