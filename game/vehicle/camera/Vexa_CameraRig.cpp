/*
 * Builds the three-level camera rig in code and returns its Vexa_Camera, which the runtime's
 * objects own.
 */
#include "game/vehicle/camera/Vexa_CameraRig.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/vehicle/camera/Vexa_Camera.h"

namespace game {

Vexa_Camera& assembleVexaCameraRig(engine::Vector3 position, engine::Quaternion rotation,
                                   const std::string& name) {
    Vexa_Camera* made = nullptr;
    // The callback captures locals by reference and must have run before the return below
    // dereferences made.
    engine::Runtime::current().assemble([&] {
        engine::SceneObject& rig = engine::SceneObject::create(name);
        rig.transform().setPositionAndRotation(position, rotation);
        engine::SceneObject& pivot = engine::SceneObject::create("Pivot");
        pivot.transform().setParent(&rig.transform(), false);
        engine::SceneObject& lens = engine::SceneObject::create("Camera");
        lens.transform().setParent(&pivot.transform(), false);
        lens.setTag(engine::Camera::mainCameraTag);
        // The engine camera is in place before Vexa_Camera is added, because onCreate looks for it
        // among the rig's children.
        lens.addComponent<engine::Camera>();
        made = &rig.addComponent<Vexa_Camera>();
        made->pivot = pivot;
    });
    return *made;
}

}  // namespace game
