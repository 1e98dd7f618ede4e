/*
 * Runs the car's life cycle and fixes the order in which its subsystems work. Creation gathers the
 * wheels, sparks and torque curves; start finds the drift scorer and sets the common engine
 * values. Each frame reads and checks the inputs, and each physics step checks them again before
 * running the engine, gearbox and helpers. The subsystems pass results to one another through the
 * controller's fields, so the order of calls matters. Spawn, collision and destruction are
 * announced through static events.
 */
#include "game/vehicle/car/Vexa_CarControllerV3.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/ParticleLooks.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

engine::Ref<Vexa_CarControllerV3> Vexa_CarControllerV3::instance;
engine::StaticEvent<Vexa_CarControllerV3*> Vexa_CarControllerV3::OnVexaPlayerSpawned;
engine::StaticEvent<Vexa_CarControllerV3*> Vexa_CarControllerV3::OnVexaPlayerDestroyed;
engine::StaticEvent<Vexa_CarControllerV3*, const engine::Collision&>
    Vexa_CarControllerV3::OnVexaPlayerCollision;

Vexa_Settings& Vexa_CarControllerV3::VexaSettings() {
    if (!VexaSettingsInstance) VexaSettingsInstance = Vexa_Settings::Instance();
    return VexaSettingsInstance.get();
}

void Vexa_CarControllerV3::onCreate() {
    instance = this;
    Vexa_Settings& settings = VexaSettings();
    // The physics step length is set through the engine's global clock, so it is not private to
    // this car.
    if (settings.overrideFixedTimeStep) engine::Time::setFixedDeltaTime(settings.fixedTimeStep);

    rigid = getComponent<engine::RigidBody>();
    rigid->setMaxAngularVelocity(settings.maxAngularVelocity);

    allWheelColliders.clear();
    for (Vexa_WheelCollider* wheel : sceneObject().getComponentsInChildren<Vexa_WheelCollider>())
        allWheelColliders.emplace_back(wheel);
    const auto handOver = [](const engine::Ref<Vexa_WheelCollider>& wheel,
                             const engine::Ref<engine::SceneObject>& model) {
        if (wheel) wheel->wheelModel = model;
    };
    handOver(FrontLeftWheelCollider, FrontLeftWheelTransform);
    handOver(FrontRightWheelCollider, FrontRightWheelTransform);
    handOver(RearLeftWheelCollider, RearLeftWheelTransform);
    handOver(RearRightWheelCollider, RearRightWheelTransform);
    // Pairs by index up to the shorter list: three colliders and two models hand over two.
    for (std::size_t i = 0;
         i < ExtraRearWheelsCollider.size() && i < ExtraRearWheelsTransform.size(); ++i)
        handOver(ExtraRearWheelsCollider[i], ExtraRearWheelsTransform[i]);

    // Taken before AdjustHandlingForBehavior runs, so it holds the steering lock as authored.
    orgSteerAngle = steerAngle;
    // Holder of the collision sparks.
    engine::SceneObject& particles = engine::SceneObject::create("All Contact Particles");
    particles.transform().setParent(&transform(), false);
    if (!settings.dontUseAnyParticleEffects) {
        if (settings.contactParticles) {
            engine::Runtime::current().instantiate(settings.contactParticles,
                                                   &particles.transform());
            contactSparks = particles.getComponentInChildren<engine::ParticleSystem>();
        } else {
            contactSparks = ParticleLooks::addSparks(particles);
        }
    }
    if (SteeringWheel) orgSteeringWheelRot = SteeringWheel->transform().localRotation();

    TorqueCurves();
    // Sets the running state directly, without the StartEngineDelayed routine, so the car is under
    // power from creation.
    if (runEngineAtAwake() || externalController) {
        fuelInput = 1;
        engineRunning = true;
    }
    AdjustHandlingForBehavior(settings);
}

void Vexa_CarControllerV3::onEnable() {
    startRoutine("announceSpawn", announceSpawn());
    currentGear = 0;
    changingGear = false;
}

engine::Routine Vexa_CarControllerV3::announceSpawn() {
    co_await engine::EndOfFrame{};
    // Tested after the wait, so a car handed to outside control earlier in the same frame is not
    // announced.
    if (!externalController) OnVexaPlayerSpawned.raise(this);
}

void Vexa_CarControllerV3::onStart() {
    if (auto* found = engine::Runtime::current().findObjectOfType<DriftScorer>()) {
        scorer_ = found;
        // The scorer is kept twice: scorer_ is a plain pointer for calls, and manager is the
        // reference that driftScorer() tests before handing that pointer out. Both must be set
        // together.
        manager = dynamic_cast<engine::Component*>(found);
    }
    // Every car drives with the same engine and top speed, whatever its authored values.
    engineTorque = 2500;
    rigid->setAngularDrag(0.2f);
    maxspeed = 130;
}

void Vexa_CarControllerV3::onUpdate() {
    // Runs ahead of this frame's inputs, so the scorer gets the slide flag left by the latest
    // physics step.
    feedDriftScorer();
    readInputs();
    // The tap comes after readInputs so that values written by a replay replace the ones just
    // read, and before the finite check so that those values are checked too.
    if (InputTap* tap = inputTap()) tap->atFrame(*this);
    refuseNonFiniteInputs();
    ResetCar();
    SteeringWheelAngle();
    indicatorTimer += engine::Time::deltaTime();
    updateLaunched();
}

void Vexa_CarControllerV3::onPhysicsStep() {
    if (InputTap* tap = inputTap()) tap->atPhysicsStep(*this);
    // The tap may have just written inputs, and scripts may have done so since the last frame, so
    // the check is repeated before they reach the engine.
    refuseNonFiniteInputs();
    // All four must be under 0.01: a parked car with the steering held at 0.2 counts as awake.
    isSleeping = rigid->velocity().magnitude() < 0.01f && std::fabs(_steerInput()) < 0.01f &&
                 std::fabs(_gasInput()) < 0.01f && rigid->angularVelocity().magnitude() < 0.01f;
    TorqueCurves();
    Engine();
    EngineSounds();
    // Without control the gears and clutch keep their state, while the engine, helpers and slide
    // test still run.
    if (canControl) {
        GearBox();
        Clutch();
    }
    AntiRollBars();
    DetectDrift();
    RevLimiter();
    Turbo();
    NOS();
    if (useFuelConsumption) Fuel();
    if (useEngineHeat) EngineHeat();
    if (steeringHelper) SteerHelper();
    if (tractionHelper) TractionHelper();
    if (ESP) ESPCheck();
    // DetectDrift has already run, so driftingNow describes this step by the time the yaw assist
    // is called.
    if (VexaSettings().behaviorType == Vexa_Settings::BehaviorType::Drift) DriftYawAssist();
    // Read again every step, so a marker moved while driving shifts the balance.
    if (COM) rigid->setCenterOfMass(centerOfMassInCar());
}

engine::Vector3 Vexa_CarControllerV3::centerOfMassInCar() const {
    const engine::Transform& marker = COM->transform();
    // A marker on the car itself is where it was placed; through the world it would come back
    // a rounding off every step, and the body would redo its mass properties for nothing.
    if (marker.parent() == &transform()) return marker.localPosition();
    // A marker parented elsewhere, even to a child of the car, has to be converted from its world
    // position.
    return transform().inverseTransformPoint(marker.position());
}

void Vexa_CarControllerV3::onContactStart(const engine::Collision& contact) {
    const float impact = contact.relativeVelocity.magnitude();
    // At the default of 5, a 4 m/s touch gives neither sparks nor an event, while exactly 5 gives
    // both a chance.
    if (impact < minimumCollisionForce) return;
    if (engine::ParticleSystem* sparks = contactSparks.tryGet();
        sparks && !contact.contacts.empty())
        sparks->emit(ParticleLooks::sparksFor(impact), contact.contacts.front().point,
                     rigid->velocity() * 0.4f);
    // Sparks fly for any car with a spark system, but the event is kept for the active player
    // vehicle.
    if (Vexa_SceneManager::Instance()->activePlayerVehicle ==
        engine::Ref<Vexa_CarControllerV3>(this))
        OnVexaPlayerCollision.raise(this, contact);
}

void Vexa_CarControllerV3::onDestroy() {
    OnVexaPlayerDestroyed.raise(this);
}

void Vexa_CarControllerV3::setInputTap(const engine::Component& owner, InputTap& tap) {
    // The tap is a plain pointer, so its lifetime is judged by the owner: inputTap() returns it
    // only while this reference holds.
    tapOwner_ = &owner;
    tap_ = &tap;
}

void Vexa_CarControllerV3::clearInputTap() {
    tapOwner_.reset();
    tap_ = nullptr;
}

void Vexa_CarControllerV3::SetCanControl(bool state) {
    canControl = state;
}

void Vexa_CarControllerV3::SetEngine(bool state) {
    if (state) {
        StartEngine();
    } else {
        KillEngine();
    }
}

void Vexa_CarControllerV3::KillOrStartEngine() {
    SetEngine(!engineRunning);
}

void Vexa_CarControllerV3::StartEngine() {
    startRoutine("StartEngineDelayed", StartEngineDelayed());
}

void Vexa_CarControllerV3::StartEngine(bool instantStart) {
    if (!instantStart) {
        StartEngine();
        return;
    }
    // engineRunning and fuelInput change together, here and in KillEngine.
    engineRunning = true;
    fuelInput = 1;
}

void Vexa_CarControllerV3::KillEngine() {
    engineRunning = false;
    fuelInput = 0;
}

float Vexa_CarControllerV3::forwardSpeed() const {
    // Signed, and blind to sideways motion: 10 m/s at 60 degrees off the nose gives 5, and rolling
    // backwards gives a negative value.
    return transform().inverseTransformDirection(rigid->velocity()).z;
}

bool Vexa_CarControllerV3::hasGroundHit(const engine::Ref<Vexa_WheelCollider>& wheel) const {
    engine::WheelHit hit;
    // Just the contact result matters; the hit details are dropped.
    return wheel->wheelCollider().getGroundHit(hit);
}

}  // namespace game
