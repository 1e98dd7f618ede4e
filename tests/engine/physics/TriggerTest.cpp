/*
 * These tests glide bodies through trigger colliders and check which objects are told, in what
 * order and how often. Most of them share one scene, in which a car with two colliders heads for a
 * finish trigger and every object concerned writes its callbacks to one log. The reaction tests
 * also destroy or deactivate one side from inside the callback and check who still hears of the
 * entry. Gravity is off, so positions follow from speed and time.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Collider;
using engine::RigidBody;
using engine::Runtime;
using engine::SceneObject;
using engine::Vector3;
using namespace physics_test;
using Log = std::vector<std::string>;

namespace {

// A car-like body gliding along +z at 5 m/s with two colliders on child objects, towards a
// finish trigger 2 m deep at z = 5.
struct Pass {
    // Members are destroyed in reverse order, so the log declared first outlives the runtime and
    // the components that write to it.
    Log log;
    Runtime rt;
    SceneObject* finish = nullptr;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;

    Pass() {
        rt.assemble([&] {
            finish = &staticBox("Finish", {0, 0, 5}, {4, 4, 2}, true);
            finish->addComponent<ContactLog>(log, "finish");
            car = &object("Car", {0, 0, 0});
            body = &physics_test::body(*car, 1000, false);
            car->addComponent<ContactLog>(log, "car");
            for (auto [name, z] : {std::pair{"Front", 1.0f}, std::pair{"Rear", -1.0f}}) {
                SceneObject& part = object(name, {0, 0, z}, &car->transform());
                box(part, {1, 1, 1});
                part.addComponent<ContactLog>(log, name);
            }
        });
        body->setVelocity({0, 0, 5});
    }
};

TEST(TriggerEntry, FiresOncePerEnteringColliderOnBothSidesAndAgainOnTheNextPass) {
    Pass p;
    seconds(p.rt, 3);  // from z = 0 to z = 15: both colliders cross the trigger
    // For each entering collider the trigger's object hears first, then the collider's own object,
    // then the object that carries the body.
    const Log onePass{"finish trigger Front", "Front trigger Finish", "car trigger Finish",
                      "finish trigger Rear",  "Rear trigger Finish",  "car trigger Finish"};
    EXPECT_EQ(p.log, onePass);

    p.log.clear();
    // The velocity survives the teleport, so the second pass needs no new push.
    p.car->transform().setPosition({0, 0, 0});
    seconds(p.rt, 3);
    EXPECT_EQ(p.log, onePass);
}

TEST(TriggerEntry, ABodyStoppedInsideATriggerIsNotReportedAgain) {
    Pass p;
    // After 1 s the car is at z = 5. The front box then spans 5.5 to 6.5 and the rear one 3.5 to
    // 4.5, so both overlap the trigger's 4 to 6.
    seconds(p.rt, 1);  // front collider inside since about 0.4 s
    p.body->setVelocity(Vector3::zero());
    p.log.clear();
    seconds(p.rt, 3);
    EXPECT_TRUE(p.log.empty());
}

enum class Reaction { DestroyTrigger, DeactivateTrigger, DeactivateCar };

class TriggerReaction : public ::testing::TestWithParam<Reaction> {};

// What the finish line does when something enters; the step carries on whatever it is.
struct Reactor : engine::Behaviour {
    Reaction reaction;
    SceneObject* car;
    // Points to a counter owned by the test, so the count can still be read after this component
    // is gone.
    int* entries;
    Reactor(Reaction r, SceneObject* c, int& counter) : reaction(r), car(c), entries(&counter) {}
    void onTriggerEntry(Collider&) override {
        ++*entries;
        switch (reaction) {
            case Reaction::DestroyTrigger:
                engine::Runtime::current().destroy(sceneObject());
                break;
            case Reaction::DeactivateTrigger:
                sceneObject().setActive(false);
                break;
            case Reaction::DeactivateCar:
                car->setActive(false);
                break;
        }
    }
};

TEST_P(TriggerReaction, ChangingEitherSideInTheCallbackIsSafe) {
    Pass p;
    int entries = 0;
    p.finish->addComponent<Reactor>(GetParam(), p.car, entries);
    seconds(p.rt, 3);
    // The rear collider arrives later than the front one. By then the trigger or the car is gone
    // or inactive, so there is no second entry.
    EXPECT_EQ(entries, 1);
    const bool carStillHearsIt =
        GetParam() == Reaction::DestroyTrigger;  // destroy waits for the frame's end
    // The finish hears the entry before the front part does. A deactivation made there takes
    // effect at once and the front part is not told, while a destroyed trigger lasts long enough
    // for it to be told.
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "Front trigger Finish"),
              carStillHearsIt ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reactions, TriggerReaction,
                         ::testing::Values(Reaction::DestroyTrigger, Reaction::DeactivateTrigger,
                                           Reaction::DeactivateCar));

TEST(TriggerEntry, ATriggerCarriedByABodyReportsWhatItSweepsThroughButNeverPushes) {
    Log log;
    Runtime rt;
    staticBox("Wall", {0, 0, 5}, {10, 4, 1}).addComponent<ContactLog>(log, "wall");
    SceneObject& sensor = object("Sensor", {});
    RigidBody& b = body(sensor, 1, false);
    box(sensor, {1, 1, 1}, true);
    sensor.addComponent<ContactLog>(log, "sensor");
    b.setVelocity({0, 0, 5});
    seconds(rt, 2);
    EXPECT_EQ(log,
              (Log{"sensor trigger Wall", "wall trigger Sensor"}));  // the trigger's side first
    // Unhindered, 2 s at 5 m/s carry the sensor to z = 10, past the wall at 5. Had the wall held
    // it, it would have stopped near 4.
    EXPECT_GT(sensor.transform().position().z, 9.0f);
}

}  // namespace
