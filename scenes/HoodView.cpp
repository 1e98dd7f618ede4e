#include "scenes/HoodView.h"

#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/camera/Vexa_CameraView.h"

namespace scenes {
namespace {

constexpr float lookDownDegrees = 6;

}  // namespace

void addHoodView(engine::SceneObject& car, engine::Vector3 size, engine::Vector3 center) {
    // The bonnet's top is a little over half the box's height up and runs from the windscreen's
    // foot (28 % of the length ahead of the middle) to the nose. The eye sits over the top of
    // the windscreen, tipped down so the bonnet shows at the foot of the picture.
    const float bonnetTop = center.y - 0.5f * size.y + 0.55f * size.y;
    engine::SceneObject& place = engine::SceneObject::create("HoodCamera");
    place.transform().setParent(&car.transform(), false);
    place.transform().setLocalPosition(
        {center.x, bonnetTop + 0.55f * size.y, center.z + 0.2f * size.z});
    place.transform().setLocalRotation(engine::Quaternion::euler(lookDownDegrees, 0, 0));
    auto& view = place.addComponent<game::Vexa_CameraView>();
    view.kind = game::Vexa_CameraView::Kind::Hood;
    view.fieldOfView = hoodViewFieldOfView;
}

}  // namespace scenes
