/*
 * Checks how wheel designs are fitted to a car that lives in a simulated world. Each test adds a
 * car through the fixture, optionally alters it in the authoring callback, then calls the static
 * customization functions and inspects the scene tree beneath each wheel's model. Whether frames
 * run before fitting matters: after the wheels have started, a design hangs under a pivot, and
 * before that it hangs directly on the authored model. The last test counts log errors and scene
 * objects to show what happens when the car or a wheel's model is absent.
 */
#include "game/vehicle/wheels/Vexa_Customization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::SceneObject;
using engine::Vector3;
using game::Vexa_CarControllerV3;
using game::Vexa_ChangableWheels;
using game::Vexa_Customization;
using game::Vexa_WheelCollider;
using vehicle_test::CarWorld;

namespace {

// Only the name is set and the other design fields keep their defaults, because the tests
// recognise a fitted instance by this name.
engine::Template design(const char* name) {
    Vexa_ChangableWheels::WheelDesign d;
    d.name = name;
    return Vexa_ChangableWheels::makeTemplate(d);
}

// Counts exact name matches over the whole runtime, so an instance left anywhere in the scene
// would show up, not just one under a wheel.
std::size_t objectsNamed(const CarWorld& world, const std::string& name) {
    std::size_t count = 0;
    for (const auto& object : world.rt.objects()) count += object->name() == name;
    return count;
}

// Adds an extra rear wheel at `place` (car axes) with its visual model.
void addExtraRearWheel(Vexa_CarControllerV3& car, const char* name, Vector3 place) {
    SceneObject& wheel = SceneObject::create(std::string(name) + " Wheel");
    // Parenting comes first and does not keep the world pose, so the local position set next is
    // read in the car's axes.
    wheel.transform().setParent(&car.transform(), false);
    wheel.transform().setLocalPosition(place);
    wheel.addComponent<engine::WheelCollider>();
    // The collider and its model go to the same index of two parallel lists, so both must be
    // appended in each call.
    car.ExtraRearWheelsCollider.emplace_back(&wheel.addComponent<Vexa_WheelCollider>());
    SceneObject& model = SceneObject::create(std::string(name) + " Model");
    model.transform().setParent(&car.transform(), false);
    model.transform().setLocalPosition(place - Vector3{0, 0.125f, 0});
    car.ExtraRearWheelsTransform.emplace_back(&model);
}

TEST(Customization, FittedDesignsStackUnderEveryPivotAndOnlyTheLastShows) {
    CarWorld world;
    auto car = world.addCar([](Vexa_CarControllerV3& c) {
        addExtraRearWheel(c, "Extra Right", {0.8f, 0, -2.4f});
        addExtraRearWheel(c, "Extra Centre", {0, 0, -2.4f});
    });
    world.runFrames(1);  // the wheels start and build their pivots
    // Four standard wheels plus the two extras.
    ASSERT_EQ(car.car->allWheelColliders.size(), 6u);
    // Radii are taken before any fitting, in wheel order, so the loop below can show that a new
    // design leaves the physics wheel's size alone.
    std::vector<float> radii;
    for (const auto& wheel : car.car->allWheelColliders)
        radii.push_back(wheel->wheelCollider().radius());

    const engine::Template two = design("Design 2"), three = design("Design 3");
    Vexa_Customization::ChangeWheels(car.car, two);
    Vexa_Customization::ChangeWheels(car.car, three);
    // Sleep is forced by hand so that the flag being clear afterwards can only come from the call
    // that fits the third design.
    car.car->isSleeping = true;
    Vexa_Customization::ChangeWheels(car.car, three);
    EXPECT_FALSE(car.car->isSleeping);

    for (std::size_t i = 0; i < car.car->allWheelColliders.size(); ++i) {
        Vexa_WheelCollider& wheel = *car.car->allWheelColliders[i];
        SCOPED_TRACE(wheel.name());
        engine::Transform& pivot = wheel.wheelModel->transform();
        ASSERT_EQ(pivot.sceneObject().name().rfind("Pivot_", 0), 0u);
        // One authored model plus three fitted instances: fitting the same design twice adds a
        // second copy rather than reusing the first. This is an ASSERT because children up to
        // index 3 are read below.
        ASSERT_EQ(pivot.childCount(), 4u);
        EXPECT_NE(pivot.child(0).sceneObject().name().find("Model"), std::string::npos);
        const std::vector<std::string> fitted{"Design 2", "Design 3", "Design 3"};
        for (std::size_t k = 0; k < 3; ++k) {
            SceneObject& instance = pivot.child(k + 1).sceneObject();
            EXPECT_EQ(instance.name(), fitted[k]);
            // Earlier instances stay in the tree but inactive; only k = 2, the newest, is shown.
            EXPECT_EQ(instance.activeSelf(), k == 2);
            EXPECT_NEAR(Vector3::distance(instance.transform().position(), pivot.position()), 0,
                        1e-5f);
            // The side is judged by the pivot's x in car axes. The centre wheel sits at x = 0,
            // which is not greater than zero, so it keeps scale 1 like the left wheels.
            const bool rightSide = pivot.localPosition().x > 0;
            EXPECT_EQ(instance.transform().localScale(), (Vector3{rightSide ? -1.0f : 1.0f, 1, 1}));
        }
        EXPECT_FALSE(pivot.child(0).sceneObject().activeSelf());
        EXPECT_EQ(wheel.wheelCollider().radius(), radii[i]);
    }
    // Front right, rear right and the extra right wheel are the mirrored ones.
    std::size_t mirrored = 0;
    // Child 3 is the newest instance. The comparison adds 0 or 1, so the sum is the number of
    // mirrored wheels.
    for (const auto& wheel : car.car->allWheelColliders)
        mirrored += wheel->wheelModel->transform().child(3).localScale().x < 0;
    EXPECT_EQ(mirrored, 3u);

    // The fitted wheel rides with the pivot as the car drives and steers.
    car.car->gasInput = 1;
    car.car->steerInput = 0.5f;
    world.runSeconds(1);
    engine::Transform& frontLeft = car.wheels[0]->wheelModel->transform();
    EXPECT_NEAR(Vector3::distance(frontLeft.child(3).position(), frontLeft.position()), 0, 1e-5f);
    // Proves the car really moved, since the distance check above would also pass for a car
    // standing still.
    EXPECT_GT(car.car->speed, 5);
}

// No frame runs here, so the wheel has not yet swapped its model for a pivot.
TEST(Customization, BeforeTheWheelsStartTheDesignGoesOnTheAuthoredModel) {
    CarWorld world;
    auto car = world.addCar([](Vexa_CarControllerV3& c) {
        c.FrontLeftWheelTransform->addComponent<engine::MeshRenderer>();
    });
    SceneObject& authored = *car.car->FrontLeftWheelTransform;
    ASSERT_EQ(car.wheels[0]->wheelModel.tryGet(), &authored);

    Vexa_Customization::ChangeWheels(car.car, design("Early"));
    // The authored model is hidden through its renderer, not by deactivating its object: the new
    // design is its child and would vanish with it.
    EXPECT_FALSE(authored.getComponent<engine::MeshRenderer>()->enabled());
    ASSERT_EQ(authored.transform().childCount(), 1u);
    EXPECT_EQ(authored.transform().child(0).sceneObject().name(), "Early");
    EXPECT_TRUE(authored.transform().child(0).sceneObject().activeInHierarchy());
}

TEST(Customization, AMissingCarChangesNothingAndAWheelWithoutModelIsSkipped) {
    CarWorld world;
    // The error counts below are running totals, so they have to start from an empty log.
    engine::Log::clear();
    EXPECT_FALSE(Vexa_Customization::CheckVehicle(nullptr));
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "Vehicle is missing!"), 1u);

    auto gone = world.addCar({}, {-5, CarWorld::restHeight, 0});
    // The reference is taken while the car exists and kept past its destruction, which gives the
    // calls below a car that is gone rather than a plain null.
    const engine::Ref<Vexa_CarControllerV3> goneRef = gone.car;
    world.rt.destroy(gone.car->sceneObject());
    world.runFrames(1);
    Vexa_Customization::ChangeWheels(goneRef, design("Never"));
    Vexa_Customization::OverrideVexa(goneRef);
    // One error from the null check above, plus one each from ChangeWheels and OverrideVexa.
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "Vehicle is missing!"), 3u);
    EXPECT_EQ(objectsNamed(world, "Never"), 0u);

    // A car authored without its rear left model: the other three wheels still change.
    auto car = world.addCar([](Vexa_CarControllerV3& c) { c.RearLeftWheelTransform = nullptr; },
                            {5, CarWorld::restHeight, 0});
    world.runFrames(1);
    Vexa_Customization::ChangeWheels(car.car, design("Three"));
    EXPECT_EQ(objectsNamed(world, "Three"), 3u);
}

}  // namespace
