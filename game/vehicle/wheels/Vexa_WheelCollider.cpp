/*
 * Runs one wheel of a car. onStart finds the car, its body and its wheels, which the later methods
 * read. Each physics step then applies torque, steering and brakes before it samples the ground
 * contact once and hands it to friction, skid marks and particles. The visual wheel is aligned
 * separately, once per frame, and that goes on while the car sleeps.
 */
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"

namespace game {

Vexa_Settings& Vexa_WheelCollider::VexaSettings() {
    if (!VexaSettingsInstance) VexaSettingsInstance = Vexa_Settings::Instance();
    return *VexaSettingsInstance;
}

Vexa_GroundMaterials& Vexa_WheelCollider::VexaGroundMaterials() {
    if (!VexaGroundMaterialsInstance)
        VexaGroundMaterialsInstance = Vexa_GroundMaterials::Instance();
    return *VexaGroundMaterialsInstance;
}

engine::WheelCollider& Vexa_WheelCollider::wheelCollider() {
    if (!_wheelCollider) _wheelCollider = getComponent<engine::WheelCollider>();
    return *_wheelCollider;
}

void Vexa_WheelCollider::onStart() {
    carController = sceneObject().getComponentInParent<Vexa_CarControllerV3>();
    Vexa_CarControllerV3& car = *carController;
    // Falls back to the body on the car's object when the car's own reference is still empty.
    rigid = car.rigid ? car.rigid
                      : engine::Ref<engine::RigidBody>(car.getComponent<engine::RigidBody>());
    // Emptied first so that a repeated start does not list wheels twice.
    allWheelColliders.clear();
    for (Vexa_WheelCollider* wheel :
         car.sceneObject().getComponentsInChildren<Vexa_WheelCollider>(true))
        allWheelColliders.emplace_back(wheel);
    // No level has a terrain, so there is no splat map to cache here.

    Vexa_Settings& settings = VexaSettings();
    if (!settings.dontUseSkidmarks) findSkidmarks();
    // A body of mass 1400 gives each wheel 70. This reads rigid, so it has to follow the lookup
    // above.
    if (settings.useFixedWheelColliders) wheelCollider().setMass(rigid->mass() / 20);

    applyBehaviorPreset();
    createSkidAudioSource();
    if (!settings.dontUseAnyParticleEffects) createParticles();
    CreatePivotOfTheWheel();
}

// The first wheel to get here creates the manager; wheels that start later find it in the scene
// and share its ring of marks.
void Vexa_WheelCollider::findSkidmarks() {
    engine::Runtime& runtime = engine::Runtime::current();
    if (Vexa_Skidmarks* existing = runtime.findObjectOfType<Vexa_Skidmarks>()) {
        skidmarks = existing;
        return;
    }
    const engine::Template& manager = VexaSettings().skidmarksManager;
    if (manager) {
        skidmarks = runtime.instantiate(manager).getComponentInChildren<Vexa_Skidmarks>();
    }
    // The shipped settings name no template: the standard manager stands in.
    if (!skidmarks) skidmarks = Vexa_Skidmarks::createManager();
}

// A missing car gives false, which also shields the physics step's direct uses of carController.
// The sleeping flag is the one Vexa_Customization::OverrideVexa clears.
bool Vexa_WheelCollider::works() const {
    const Vexa_CarControllerV3* car = carController.tryGet();
    return car && car->enabled() && !car->isSleeping;
}

void Vexa_WheelCollider::onPhysicsStep() {
    if (!works()) return;
    engine::WheelCollider& wheel = wheelCollider();
    const float carScaleY = carController->transform().lossyScale().y;
    // Keeps the sign of the rpm. At 290 rpm, radius 0.35 and scale 1 the result is 35.
    wheelRPMToSpeed = ((wheel.rpm() * wheel.radius()) / 2.9f) * carScaleY;

    DriveTorque();
    if (isFrontWheel()) ApplySteering();
    Brakes();
    ESPBrakes();

    engine::WheelHit hit;
    wheel.getGroundHit(hit);
    const int ground = groundIndex(hit);
    Frictions(hit, ground);
    SkidMarks(hit);
    Audio();
    Particles(ground, hit);
}

void Vexa_WheelCollider::onUpdate() {
    // The visual wheel follows the suspension even while the car sleeps: a car put down at rest
    // falls asleep on its first step, and its wheels would stay where that frame left them,
    // part of the way from the authored place, until the driver first touched the controls.
    const Vexa_CarControllerV3* car = carController.tryGet();
    if (!car || !car->enabled()) return;
    WheelAlign();
}

bool Vexa_WheelCollider::isFrontWheel() const {
    const Vexa_CarControllerV3& car = *carController;
    return car.FrontLeftWheelCollider.rawPointer() == this ||
           car.FrontRightWheelCollider.rawPointer() == this;
}

bool Vexa_WheelCollider::isRearWheel() const {
    const Vexa_CarControllerV3& car = *carController;
    return car.RearLeftWheelCollider.rawPointer() == this ||
           car.RearRightWheelCollider.rawPointer() == this;
}

// isRearWheel compares only the two named rear wheels, so the extra ones need this scan of their
// list.
bool Vexa_WheelCollider::isExtraRearWheel() const {
    for (const auto& extra : carController->ExtraRearWheelsCollider) {
        if (extra.rawPointer() == this) return true;
    }
    return false;
}

// Answers for the whole car: one wheel over the limit is enough. With startSlipValue at 0.25,
// slips of 0.1 and 0.3 give true, while a slip of exactly 0.25 does not count.
bool Vexa_WheelCollider::isSkidding() const {
    for (const auto& wheel : allWheelColliders) {
        if (wheel && wheel->totalSlip > startSlipValue) return true;
    }
    return false;
}

}  // namespace game
