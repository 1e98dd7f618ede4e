#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace engine {
namespace {

// The cameras of one runtime. Game code asks for the main camera every frame, so the lookup
// must not scan the scene; keeping the list per runtime means a camera of another runtime is
// never answered.
struct CameraList : RuntimeService {
    explicit CameraList(Runtime&) {}
    std::vector<Camera*> enabled;  // enabled cameras on active objects, in creation order
    Ref<Camera> rendering;
};

CameraList& camerasOf(Runtime& runtime) {
    return runtime.service<CameraList>();
}

CameraList* currentCameras() {
    return Runtime::hasCurrent() ? &camerasOf(Runtime::current()) : nullptr;
}

}  // namespace

void Camera::onEnable() {
    std::vector<Camera*>& enabled = camerasOf(sceneObject().runtime()).enabled;
    // Kept in creation order so main() and allCameras() answer as a scene scan would.
    const auto at = std::upper_bound(
        enabled.begin(), enabled.end(), this,
        [](const Camera* a, const Camera* b) { return a->creationOrder() < b->creationOrder(); });
    enabled.insert(at, this);
}

void Camera::onDisable() {
    std::erase(camerasOf(sceneObject().runtime()).enabled, this);
}

std::vector<Camera*> Camera::allCameras() {
    CameraList* list = currentCameras();
    return list ? list->enabled : std::vector<Camera*>{};
}

Camera* Camera::main() {
    CameraList* list = currentCameras();
    if (!list) return nullptr;
    for (Camera* c : list->enabled) {
        if (c->compareTag(mainCameraTag)) return c;
    }
    return nullptr;
}

Camera* Camera::current() {
    CameraList* list = currentCameras();
    if (!list) return nullptr;
    if (Camera* drawing = list->rendering.tryGet()) return drawing;
    return main();
}

void Camera::setRendering(Camera* camera) {
    if (CameraList* list = currentCameras()) list->rendering = camera;
}

}  // namespace engine
