// The shadow a car casts, per quality level: from the sun's shadow map at Medium and High (on
// the ground where the sun's rays through the car land), from the blob under it at Low.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "tests/render/TopDownView.h"

namespace {

using engine::Vector3;
using scenes::ProceduralMeshes;

class CarShadowDrawing : public test::TopDownView {
protected:
    // A 2 m cube held 3 m up by a body, with a blob under it like a car's.
    void build() override {
        ground(engine::Color(0.8f, 0.8f, 0.8f, 1));
        engine::SceneObject& car = engine::SceneObject::create("Car");
        car.transform().setPosition({0, 4, 0});
        car.addComponent<engine::RigidBody>().setUseGravity(false);
        car.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
        ProceduralMeshes::attach(
            car, ProceduralMeshes::box({2, 2, 2}, Vector3::zero(), "Car"),
            std::make_shared<engine::Material>("Paint", engine::Color(0.9f, 0.1f, 0.1f, 1)));
        engine::SceneObject& blob = engine::SceneObject::create("Blob");
        blob.transform().setParent(&car.transform(), false);
        blob.transform().setLocalPosition({0, -3.98f, 0});
        ProceduralMeshes::attach(
            blob, ProceduralMeshes::blobShadow(3, 3),
            std::make_shared<engine::Material>("Blob", engine::Color(0, 0, 0, 1)));
        blob.getComponent<engine::MeshRenderer>()->shadow = true;
    }
};

TEST_F(CarShadowDrawing, TheSunsShadowAtMediumAndHighTheBlobAtLow) {
    // The sun's ray through the cube's middle lands beside the cube and its blob.
    const Vector3 down = renderer->lightDirection.normalized();
    const Vector3 landing = Vector3(0, 4, 0) + down * (4 / -down.y);
    const float away = 8;  // m, open ground
    for (int level : {1, 2}) {
        draw(level);
        const int open = brightnessAt(-away, -away);
        EXPECT_LT(brightnessAt(landing.x, landing.z), open * 7 / 10) << "level " << level;
        EXPECT_GT(brightnessAt(-1.4f, -1.4f), open - 30)
            << "level " << level << ": no blob on the up-light side";
    }
    draw(0);
    const int open = brightnessAt(-away, -away);
    EXPECT_GT(brightnessAt(landing.x, landing.z), open - 30) << "no sun's shadow at Low";
    EXPECT_LT(brightnessAt(-1.4f, -1.4f), open - 60) << "the blob at Low";
}

}  // namespace
