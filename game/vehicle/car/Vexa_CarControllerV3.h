#pragma once
// The component that makes a car drive: driver inputs, engine, clutch and gearbox, the
// steering, traction and stability helpers, the anti-roll bars and the slide test that feeds
// the level's drift scorer. It sits on the car's root object next to its rigid body; the four
// Vexa_WheelCollider components on the wheel objects read its state every physics step and
// turn it into torque, braking, steering and friction.
//
// The class is split by concern across source files of the same name:
//   Vexa_CarControllerV3.cpp         lifecycle, frame and physics-step sequences, operations
//   Vexa_CarControllerV3Inputs.cpp   derived inputs and the keyboard
//   Vexa_CarControllerV3Engine.cpp   engine, clutch, rev limiter, boost, fuel, heat, turbo
//   Vexa_CarControllerV3Gearbox.cpp  gear tables, torque curves, gearbox, gear changes
//   Vexa_CarControllerV3Helpers.cpp  steering/traction helpers, stability, anti-roll, yaw
//                                    assist, handling adjustments, overturn reset
//   Vexa_CarControllerV3Drift.cpp    slide test and the drift scorer feed
//
// Driver inputs that are not finite (from the controls, a replay or a script) are refused
// before the car uses them: each is put back to its neutral value (0, boost 1) after the frame's
// input reading and before every physics step, and read as neutral in between; the first
// refusal of each input writes one error line.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "game/vehicle/car/TorqueCurve.h"

namespace engine {
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace game {

class Vexa_Settings;
class Vexa_WheelCollider;

class Vexa_CarControllerV3 : public engine::Behaviour {
public:
    enum class WheelType : std::int32_t { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };
    enum class SteeringWheelRotateAround : std::int32_t { XAxis = 0, YAxis = 1, ZAxis = 2 };
    enum class AudioType : std::int32_t { OneSource = 0, TwoSource = 1, ThreeSource = 2, Off = 3 };
    enum class IndicatorsOn : std::int32_t { Off = 0, Right = 1, Left = 2, All = 3 };

    // What the car needs from the level's drift scorer. The scorer lives in the level library,
    // which builds on this one, so the car knows it only through this face; the car finds it
    // among the active components when it starts.
    class DriftScorer {
    public:
        virtual void StartDrfit() = 0;
        virtual void StopDrift() = 0;
        // The per-frame copy of the car's slide flag and speed (km/h).
        virtual void feedFromCar(bool isDriftingTemp, float speed) = 0;

    protected:
        ~DriftScorer() = default;
    };

    // Sees the driver inputs (throttle, brake, steering, handbrake, boost) where the car reads
    // them: once a frame after its own input handling, and at the start of every physics step.
    // A run recorder reads them there; an exact replay writes them.
    class InputTap {
    public:
        virtual void atFrame(Vexa_CarControllerV3& car) = 0;
        virtual void atPhysicsStep(Vexa_CarControllerV3& car) = 0;

    protected:
        ~InputTap() = default;
    };
    // One tap at a time; it is dropped when `owner` goes.
    void setInputTap(const engine::Component& owner, InputTap& tap);
    void clearInputTap();

    // The controller whose object was created last.
    static engine::Ref<Vexa_CarControllerV3> instance;

    engine::Ref<Vexa_Settings> VexaSettingsInstance;
    // The shared settings, loaded on first use and again whenever the cached one is gone.
    // Throws a missing-reference error when the asset cannot be loaded.
    Vexa_Settings& VexaSettings();

    engine::Ref<engine::RigidBody> rigid;
    bool isSleeping = false;
    bool externalController = false;  // inputs come from outside (replay playback)
    bool AIController() const { return externalController; }
    void setAIController(bool external) { externalController = external; }

    // The visual wheel models, handed to the matching wheel component at creation.
    engine::Ref<engine::SceneObject> FrontLeftWheelTransform;
    engine::Ref<engine::SceneObject> FrontRightWheelTransform;
    engine::Ref<engine::SceneObject> RearLeftWheelTransform;
    engine::Ref<engine::SceneObject> RearRightWheelTransform;
    engine::Ref<Vexa_WheelCollider> FrontLeftWheelCollider;
    engine::Ref<Vexa_WheelCollider> FrontRightWheelCollider;
    engine::Ref<Vexa_WheelCollider> RearLeftWheelCollider;
    engine::Ref<Vexa_WheelCollider> RearRightWheelCollider;
    std::vector<engine::Ref<Vexa_WheelCollider>> allWheelColliders;
    std::vector<engine::Ref<engine::SceneObject>> ExtraRearWheelsTransform;
    std::vector<engine::Ref<Vexa_WheelCollider>> ExtraRearWheelsCollider;
    bool applyEngineTorqueToExtraRearWheelColliders = true;

    // Visual steering wheel, cosmetic.
    engine::Ref<engine::SceneObject> SteeringWheel;
    engine::Quaternion orgSteeringWheelRot;
    SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::ZAxis;
    float steeringWheelAngleMultiplier = 3;  // wheel degrees per degree of steer

    WheelType _wheelTypeChoise = WheelType::RWD;
    float biasedWheelTorque = 100;         // % of engineTorque to each rear wheel under BIASED
    engine::Ref<engine::SceneObject> COM;  // centre-of-mass marker

    bool canControl = true;
    bool engineRunning = false;
    bool semiAutomaticGear = false;
    bool canGoReverseNow = false;
    std::vector<TorqueCurve> engineTorqueCurve;  // one per gear: factor by wheel speed (km/h)
    std::vector<float> targetSpeedForGear;       // km/h, totalGears − 1 shift speeds
    std::vector<float> maxSpeedForGear;          // km/h, top wheel speed of each gear
    float engineTorque = 2000;                   // N·m per driven wheel before the factors
    float brakeTorque = 2000;                    // N·m per wheel
    float minEngineRPM = 1000;                   // rpm, idle
    float maxEngineRPM = 7000;                   // rpm, red line
    float engineInertia = 1;  // × 100 rpm: most the engine speed changes in one step
    bool useRevLimiter = true;
    bool useClutchMarginAtFirstGear = true;
    float steerAngle = 40;                   // degrees, current steering lock
    float highspeedsteerAngle = 15;          // degrees, lock at highspeedsteerAngleAtspeed
    float highspeedsteerAngleAtspeed = 100;  // km/h
    float antiRollFrontHorizontal = 5000;    // N per unit of travel difference
    float antiRollRearHorizontal = 5000;     // N per unit of travel difference
    float antiRollVertical = 0;              // N per unit of travel difference, front–rear
    float speed = 0;                         // km/h
    float orgMaxSpeed = 0;                   // km/h, maxspeed of the last curve rebuild
    float maxspeed = 220;                    // km/h, no motor torque above it
    float resetTime = 0;                     // s spent overturned, accumulated
    float orgSteerAngle = 0;                 // degrees, steerAngle as authored

    bool useFuelConsumption = false;
    float fuelTankCapacity = 62;       // l
    float fuelTank = 62;               // l
    float fuelConsumptionRate = 0.1f;  // l/s at 10 000 rpm

    bool useEngineHeat = false;
    float engineHeat = 15;                   // °C
    float engineCoolingWaterThreshold = 60;  // °C
    float engineHeatRate = 1;                // °C/s at 10 000 rpm
    float engineCoolRate = 1;                // °C/s

    int currentGear = 0;  // 0-based forward gear; stays 0 in reverse
    int totalGears = 6;
    float gearShiftingDelay = 0.35f;      // s a gear change takes
    float gearShiftingThreshold = 0.85f;  // fraction of the speed range for shift points
    float clutchInertia = 0.25f;          // clutch opening at standstill in first gear, 0..1
    float orgGearShiftingThreshold = 0;
    bool changingGear = false;
    bool NGear = false;
    int direction = 1;   // 1 forward, −1 reverse, 0 neutral
    float launched = 0;  // 0..1, how long the throttle has been held
    bool autoGenerateGearCurves = true;
    bool autoGenerateTargetSpeedsForChangingGear = true;

    float gasInput = 0;        // 0..1
    float brakeInput = 0;      // 0..1
    float steerInput = 0;      // −1..1
    float clutchInput = 0;     // 0 engaged … 1 disengaged
    float handbrakeInput = 0;  // 0..1
    float boostInput = 1;      // multiplier, 1 = none
    bool cutGas = false;       // rev limiter active
    float idleInput = 0;       // idle throttle that holds minEngineRPM
    float fuelInput = 0;       // 1 while the engine runs
    bool permanentGas = false;
    float rawEngineRPM = 0;  // rpm, target
    float engineRPM = 0;     // rpm, smoothed

    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    IndicatorsOn indicatorsOn = IndicatorsOn::Off;
    float indicatorTimer = 0;  // s

    float turboBoost = 0;          // psi, 0..30, sound only
    float NoS = 100;               // % of the boost tank
    float NoSConsumption = 25;     // %/s
    float NoSRegenerateTime = 10;  // s since the boost was last used
    bool useNOS = false;
    bool useTurbo = false;

    // Engine sound: the values the sound sources follow (the sources themselves come later).
    AudioType audioType = AudioType::OneSource;
    float minEngineSoundPitch = 0.75f;
    float maxEngineSoundPitch = 1.75f;
    float minEngineSoundVolume = 0.05f;
    float maxEngineSoundVolume = 0.85f;
    float engineSoundPitch = 0;     // current pitch of the engine sources
    float engineSoundVolume = 0;    // current volume of the engine sources
    float reversingSoundLevel = 0;  // volume and pitch of the reversing sound, 0..1
    bool boostSoundPlaying = false;

    float minimumCollisionForce = 5;  // m/s of relative speed that counts as a collision
    // The sparks of a collision, under "All Contact Particles" (none with particle effects off).
    engine::Ref<engine::ParticleSystem> contactSparks;

    // Stability helpers and drift detection.
    float oldRotation = 0;  // degrees, yaw at the previous steering-helper step
    engine::Ref<engine::SceneObject> velocityDirection;
    engine::Ref<engine::SceneObject> steeringDirection;
    float velocityAngle = 0;  // degrees/s
    float angle = 0;          // rad, slip angle of the body
    float angularVelo = 0;    // rad/s, yaw rate
    bool ABS = true;
    bool TCS = true;
    bool ESP = true;
    bool steeringHelper = true;
    bool tractionHelper = true;
    float ABSThreshold = 0.35f;  // forward slip at which anti-lock releases the brake
    float TCSStrength = 1;
    float ESPThreshold = 0.25f;  // axle sideways slip that counts as under- or oversteer
    float ESPStrength = 0.5f;
    float steerHelperLinearVelStrength = 0.1f;
    float steerHelperAngularVelStrength = 0.1f;
    float tractionHelperStrength = 0.1f;
    bool ABSAct = false;
    bool TCSAct = false;
    bool ESPAct = false;
    bool underSteering = false;
    bool overSteering = false;
    bool driftingNow = false;
    float driftAngle = 0;  // rear right sideways slip while drifting
    bool applyCounterSteering = true;
    float counterSteeringFactor = 1;
    float frontSlip = 0;
    float rearSlip = 0;
    // The level's drift scorer, found when the component starts; see DriftScorer.
    engine::Ref<engine::Component> manager;

    // Static events, raised with the controller.
    static engine::StaticEvent<Vexa_CarControllerV3*> OnVexaPlayerSpawned;
    static engine::StaticEvent<Vexa_CarControllerV3*> OnVexaPlayerDestroyed;
    static engine::StaticEvent<Vexa_CarControllerV3*, const engine::Collision&>
        OnVexaPlayerCollision;

    // Settings-derived switches.
    bool runEngineAtAwake();
    bool autoReverse();
    bool automaticGear();

    // Inputs as the engine and the wheels use them.
    float _fuelInput();  // switches the engine off when the tank is empty
    float _gasInput();
    float _brakeInput();
    float _boostInput();
    float _counterSteerInput() const;
    float _steerInput() const;

    void SetCanControl(bool state);
    void SetEngine(bool state);
    void KillOrStartEngine();
    void StartEngine();
    void StartEngine(bool instantStart);
    void KillEngine();
    void GearShiftUp();
    void GearShiftDown();
    engine::Routine ChangeGear(int gear);

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onContactStart(const engine::Collision& contact) override;
    void onDestroy() override;

private:
    // Inputs.
    void readInputs();
    void refuseNonFiniteInputs();
    void readKeyboard(Vexa_Settings& settings);
    void updateLaunched();
    // Engine.
    void Engine();
    void EngineSounds();
    void Clutch();
    void RevLimiter();
    void Turbo();
    void NOS();
    void Fuel();
    void EngineHeat();
    engine::Routine StartEngineDelayed();
    // Gearbox.
    void TorqueCurves();
    void GearBox();
    void startGearChange(int gear);
    // Helpers.
    void AdjustHandlingForBehavior(Vexa_Settings& settings);
    void SteerHelper();
    void TractionHelper();
    void ESPCheck();
    void AntiRollBars();
    void DriftYawAssist();
    void ResetCar();
    void SteeringWheelAngle();
    // Drift detection.
    void DetectDrift();
    void feedDriftScorer();
    DriftScorer* driftScorer() const;

    engine::Routine announceSpawn();
    float forwardSpeed() const;                 // m/s along the car's forward axis
    engine::Vector3 centerOfMassInCar() const;  // m, the COM marker in the car's own axes
    bool hasGroundHit(const engine::Ref<Vexa_WheelCollider>& wheel) const;

    // The tap at the car's reading points, if its owner is still there.
    InputTap* inputTap() const { return tapOwner_ ? tap_ : nullptr; }

    DriftScorer* scorer_ = nullptr;  // the scorer behind `manager`
    engine::Ref<const engine::Component> tapOwner_;
    InputTap* tap_ = nullptr;
    engine::FiniteGuard inputGuard_;
};

}  // namespace game
