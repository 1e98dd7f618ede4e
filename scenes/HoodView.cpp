/*
 * Turns a car's body proportions into the local pose of a child camera object, so the view rides
 * with the car and suits bodies of different sizes.
 */
#include "scenes/HoodView.h"

#include "engine/core/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/camera/Vexa_CameraView.h"
#include "scenes/ProceduralMeshes.h"

namespace scenes {
namespace {

constexpr float lookDownDegrees = 3;
constexpr float aheadOfScreen = 0.1f;  // of the length, from the windscreen's foot
constexpr float overWaist = 0.4f;      // of the waist-to-roof height

}  // namespace

void addHoodView(engine::SceneObject& car, const CarShape& shape) {
    // `bonnet` is a fraction of the length: with centerZ 0, length 4 and bonnet 0.25 the nose is
    // at 2, the screen base at 1 and the camera at 1.4.
    const float nose = shape.centerZ + 0.5f * shape.length;
    const float screenBase = nose - shape.bonnet * shape.length;
    // `waist` is a fraction of the sill-to-roof height: sill 0.3, roof 1.3 and waist 0.5 give 0.8,
    // which puts the camera at 1.0.
    const float waist = shape.sill + shape.waist * (shape.roof - shape.sill);
    engine::SceneObject& place = engine::SceneObject::create("HoodCamera");
    place.transform().setParent(&car.transform(), false);
    place.transform().setLocalPosition(
        {0, waist + overWaist * (shape.roof - waist), screenBase + aheadOfScreen * shape.length});
    place.transform().setLocalRotation(engine::Quaternion::euler(lookDownDegrees, 0, 0));
    auto& view = place.addComponent<game::Vexa_CameraView>();
    view.kind = game::Vexa_CameraView::Kind::Hood;
    view.fieldOfView = hoodViewFieldOfView;
}

}  // namespace scenes
