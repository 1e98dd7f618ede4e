// The visual wheel: a pivot around the authored model, placed at the suspended wheel position
// every frame and spun and steered there.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Centre of the world-space box around every mesh of the model; its position without meshes.
Vector3 boundsCentre(engine::SceneObject& model) {
    bool any = false;
    Vector3 lo, hi;
    for (engine::MeshFilter* filter : model.getComponentsInChildren<engine::MeshFilter>(true)) {
        if (!filter->mesh() || filter->mesh()->vertexCount() == 0) continue;
        const engine::Bounds& b = filter->mesh()->bounds();
        const engine::Transform& t = filter->transform();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? b.max().x : b.min().x,
                                corner & 2 ? b.max().y : b.min().y,
                                corner & 4 ? b.max().z : b.min().z};
            const Vector3 p = t.transformPoint(local);
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    return any ? (lo + hi) * 0.5f : model.transform().position();
}

}  // namespace

void Vexa_WheelCollider::CreatePivotOfTheWheel() {
    if (!wheelModel) return;  // reported on the first frame
    engine::SceneObject& model = *wheelModel;
    engine::SceneObject& pivot = engine::SceneObject::create("Pivot_" + model.name());
    pivot.transform().setPositionAndRotation(boundsCentre(model), transform().rotation());
    pivot.transform().setParent(model.transform().parent(), true);
    model.transform().setParent(&pivot.transform(), true);
    // From here on the pivot moves and the authored model rides inside it.
    wheelModel = pivot;
}

void Vexa_WheelCollider::WheelAlign() {
    if (!wheelModel) {
        engine::Log::error(name() + " wheel of the " + carController->name() +
                           " is missing wheel model. This wheel is disabled");
        setEnabled(false);
        return;
    }
    engine::Transform& self = transform();
    const float side = self.localPosition().x > 0 ? camber : -camber;
    // Unseen, only the camber counts: it tilts the wheel, and with it the suspension.
    if (!sceneObject().runtime().presented()) {
        self.setLocalRotation(Quaternion::angleAxis(side, Vector3::forward()));
        return;
    }
    engine::WheelCollider& wheel = wheelCollider();
    const Vector3 position = self.position();
    const Vector3 up = self.up();
    const float travel = wheel.suspensionDistance();
    const float dt = engine::Time::deltaTime();

    engine::WheelHit hit;
    const float target =
        wheel.getGroundHit(hit)
            ? 1 - ((Vector3::dot(position - hit.point, up) - wheel.radius() * self.lossyScale().y) /
                   travel)
            : travel;
    compression = engine::math::lerp(compression, target, 50 * dt);

    engine::Transform& model = wheelModel->transform();
    model.setPosition(position + up * ((compression - 1) * travel));
    wheelRotation += wheel.rpm() * 6 * dt;
    const Quaternion rotation = self.rotation();
    model.setRotation(rotation * Quaternion::euler(wheelRotation, wheel.steerAngle(), rotation.z));

    self.setLocalRotation(Quaternion::angleAxis(side, Vector3::forward()));
}

}  // namespace game
