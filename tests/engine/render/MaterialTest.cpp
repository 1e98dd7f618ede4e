/*
 * Checks what objects share: one material behind several renderers, the choice of main camera, and
 * which runtime counts as current. Scenes are built in a runtime, changed through one object, and
 * then looked at through another object or through the static camera queries. Those queries answer
 * for the current runtime, so the order in which runtimes are made and destroyed decides the
 * results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using engine::Camera;
using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Runtime;
using engine::SceneObject;

namespace {

TEST(Material, RecolouringASharedMaterialRecoloursEveryRendererThatUsesIt) {
    Runtime rt;
    auto body = std::make_shared<Material>("Body");
    auto other = std::make_shared<Material>("Other Body", Color::blue());
    MeshRenderer* garageCar = nullptr;
    MeshRenderer* levelCar = nullptr;
    MeshRenderer* otherCar = nullptr;
    rt.assemble([&] {
        garageCar = &SceneObject::create("garage car").addComponent<MeshRenderer>();
        levelCar = &SceneObject::create("level car").addComponent<MeshRenderer>();
        otherCar = &SceneObject::create("other car").addComponent<MeshRenderer>();
    });
    garageCar->setSharedMaterial(body);
    levelCar->setSharedMaterial(body);
    otherCar->setSharedMaterial(other);

    // The change goes in through one renderer only; the other car sees it because both hold the
    // same material, while the third keeps its own blue.
    garageCar->sharedMaterial()->setColor(Material::colorProperty, Color::red());

    EXPECT_EQ(levelCar->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(otherCar->sharedMaterial()->color(), Color::blue());
    EXPECT_EQ(body->getColor("_Color"), Color::red());
    EXPECT_FALSE(body->hasColor("_TintColor"));
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    Runtime rt;
    Camera* disabled = nullptr;
    Camera* chase = nullptr;
    rt.assemble([&] {
        // The cameras made before the chase camera each miss one condition: this one has no tag,
        // the next is disabled, and the third sits on an inactive object. Being first is therefore
        // not enough.
        SceneObject::create("showroom").addComponent<Camera>();
        SceneObject& off = SceneObject::create("disabled");
        off.setTag("MainCamera");
        disabled = &off.addComponent<Camera>();
        disabled->setEnabled(false);
        SceneObject& hidden = SceneObject::create("inactive");
        hidden.setTag("MainCamera");
        hidden.addComponent<Camera>();
        hidden.setActive(false);
        SceneObject& rig = SceneObject::create("chase");
        rig.setTag("MainCamera");
        chase = &rig.addComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), chase);
    EXPECT_EQ(Camera::current(), chase);  // nothing is being drawn headless

    chase->setEnabled(false);
    // With the chase camera off no candidate is left, and an untagged camera is not used as a
    // fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    // The showroom camera and the one just enabled. The list ignores tags but leaves out disabled
    // cameras and those on inactive objects.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

// Two runtimes alive at once (a test beside a benchmark world, say): each answers for its own
// cameras, and the one left after the other goes is current again, whatever the order.
TEST(Camera, EachRuntimeAnswersForItsOwnCameras) {
    auto first = std::make_unique<Runtime>();
    SceneObject& a = SceneObject::create("first camera");
    a.setTag("MainCamera");
    Camera& firstCamera = a.addComponent<Camera>();

    auto second = std::make_unique<Runtime>();
    // The newer runtime is now current and still empty, so the tagged camera in the older one must
    // not show through.
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& b = SceneObject::create("second camera");
    b.setTag("MainCamera");
    b.addComponent<Camera>();
    EXPECT_EQ(Camera::allCameras().size(), 1u);

    first.reset();  // the older runtime goes first: the newer one stays current
    EXPECT_EQ(&Runtime::current(), second.get());
    EXPECT_NE(Camera::main(), nullptr);
    second.reset();
    EXPECT_FALSE(Runtime::hasCurrent());
    EXPECT_EQ(Camera::main(), nullptr);
    (void)firstCamera;
}

TEST(Runtime, TheCurrentOneIsNeverADestroyedRuntime) {
    auto a = std::make_unique<Runtime>();
    auto b = std::make_unique<Runtime>();
    auto c = std::make_unique<Runtime>();
    // Removing the middle runtime must not disturb the newest one, and it must also be forgotten
    // as the one to return to when the newest goes.
    b.reset();
    EXPECT_EQ(&Runtime::current(), c.get());
    c.reset();
    EXPECT_EQ(&Runtime::current(), a.get());  // not the destroyed b
    a.reset();
    EXPECT_FALSE(Runtime::hasCurrent());
}

}  // namespace
