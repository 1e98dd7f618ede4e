/*
 * Builds the small driving world that the vehicle tests share. The constructor replaces the global
 * settings and ground table and lays the ground; cars and probes are then assembled into the same
 * runtime, and the run methods advance it in frames of 1/60 s. Settings must be adjusted before a
 * car is added, because cars take values from them at creation. The destructor resets both globals
 * so that one test's configuration does not reach the next.
 */
#include "tests/game/vehicle/CarFixture.h"

#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace vehicle_test {

using engine::SceneObject;
using engine::Vector3;
using game::Vexa_CarControllerV3;
using game::Vexa_GroundMaterials;
using game::Vexa_Settings;
using game::Vexa_WheelCollider;

namespace {

constexpr float carMass = 1200;             // kg
// Relative to the car's origin, which rests at 0.465 m: 0.465 − 0.065 = 0.40.
const Vector3 centreOfMass{0, -0.065f, 0};  // 0.40 m above the contact line
const Vector3 bodySize{1.7f, 0.5f, 4.0f};   // m
// The box's underside is 0.35 − 0.25 = 0.10 m above the origin, so at rest it clears the ground by
// about 0.565 m and the wheels alone carry the car.
const Vector3 bodyCentre{0, 0.35f, 0};      // m, clear of the ground
constexpr float track = 0.8f;               // m from the centre line to a wheel
constexpr float axle = 1.3f;                // m from the centre to an axle

}  // namespace

CarWorld::CarWorld(const std::function<void(Vexa_Settings&)>& configure) {
    Vexa_Settings::instance = std::make_unique<Vexa_Settings>();
    Vexa_Settings& s = *Vexa_Settings::instance;
    s.controllerType = Vexa_Settings::ControllerType::Mobile;
    s.dontUseSkidmarks = true;
    s.dontUseAnyParticleEffects = true;
    if (configure) configure(s);

    // One default ground entry, whatever the shipped table says.
    Vexa_GroundMaterials::instance = std::make_unique<Vexa_GroundMaterials>();
    Vexa_GroundMaterials::instance->frictions.resize(1);

    rt.assemble([] {
        SceneObject& ground = SceneObject::create("Ground");
        // The box is 1 m thick, so centring it at −0.5 puts its top face at y = 0, the level that
        // rest heights are measured from.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().setSize({1000, 1, 1000});
    });
}

CarWorld::~CarWorld() {
    Vexa_Settings::resetInstance();
    Vexa_GroundMaterials::resetInstance();
}

Vexa_Settings& CarWorld::settings() {
    return *Vexa_Settings::instance;
}

TestCar CarWorld::addCar(const std::function<void(Vexa_CarControllerV3&)>& author, Vector3 position,
                         engine::Quaternion rotation, const std::string& name) {
    TestCar made;
    // The whole car is built inside one assemble call, so the controller's references to its
    // wheels, models and centre of mass are filled in before its creation callbacks run.
    rt.assemble([&] {
        SceneObject& root = SceneObject::create(name);
        root.transform().setPositionAndRotation(position, rotation);
        made.body = &root.addComponent<engine::RigidBody>();
        made.body->setMass(carMass);
        auto& box = root.addComponent<engine::BoxCollider>();
        box.setSize(bodySize);
        box.setCenter(bodyCentre);
        made.car = &root.addComponent<Vexa_CarControllerV3>();

        SceneObject& com = SceneObject::create("COM");
        com.transform().setParent(&root.transform(), false);
        com.transform().setLocalPosition(centreOfMass);
        made.car->COM = com;

        // Left is −x and front is +z. This order, front left, front right, rear left, rear right,
        // is shared by the names, the models and the arrays in TestCar, so a change here must be
        // made in all of them.
        const std::array<Vector3, 4> places{Vector3{-track, 0, axle}, Vector3{track, 0, axle},
                                            Vector3{-track, 0, -axle}, Vector3{track, 0, -axle}};
        const std::array<const char*, 4> names{"FL", "FR", "RL", "RR"};
        std::array<engine::Ref<SceneObject>, 4> models;
        for (std::size_t i = 0; i < 4; ++i) {
            SceneObject& wheel = SceneObject::create(std::string(names[i]) + " Wheel");
            wheel.transform().setParent(&root.transform(), false);
            wheel.transform().setLocalPosition(places[i]);
            made.engineWheels[i] = &wheel.addComponent<engine::WheelCollider>();
            made.wheels[i] = &wheel.addComponent<Vexa_WheelCollider>();

            SceneObject& model = SceneObject::create(std::string(names[i]) + " Model");
            model.transform().setParent(&root.transform(), false);
            model.transform().setLocalPosition(places[i] - Vector3{0, 0.125f, 0});
            models[i] = model;
        }
        Vexa_CarControllerV3& car = *made.car;
        car.FrontLeftWheelCollider = made.wheels[0];
        car.FrontRightWheelCollider = made.wheels[1];
        car.RearLeftWheelCollider = made.wheels[2];
        car.RearRightWheelCollider = made.wheels[3];
        car.FrontLeftWheelTransform = models[0];
        car.FrontRightWheelTransform = models[1];
        car.RearLeftWheelTransform = models[2];
        car.RearRightWheelTransform = models[3];
        // Called last, so a test can override anything set above, including the wheel references.
        if (author) author(car);
    });
    return made;
}

StepProbe& CarWorld::addProbe(std::function<void()> step) {
    StepProbe* probe = nullptr;
    rt.assemble([&] { probe = &SceneObject::create("Probe").addComponent<StepProbe>(); });
    // The probe already exists by now; until this assignment its step is empty, which StepProbe
    // checks for before calling.
    probe->step = std::move(step);
    return *probe;
}

void CarWorld::runFrames(int frames) {
    rt.runFrames(frames, fps);
}

void CarWorld::runSeconds(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s is 30 frames, and anything under half a frame runs
    // none.
    runFrames(static_cast<int>(std::lround(seconds * fps)));
}

bool CarWorld::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const auto frames = static_cast<int>(std::lround(maxSeconds * fps));
    for (int i = 0; i < frames; ++i) {
        // The condition is tested only after a frame, so one frame passes even if it held
        // beforehand. A limit that rounds to zero frames returns false without testing it.
        rt.frame(1.0 / fps);
        if (done()) return true;
    }
    return false;
}

}  // namespace vehicle_test
