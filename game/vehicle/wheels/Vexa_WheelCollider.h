#pragma once
// One wheel of a car. It sits on a wheel object next to an engine::WheelCollider and, every
// physics step, turns the car controller's state into the engine wheel's motor torque, brake
// torque, steer angle and friction curves; it feeds the scene's skid marks and keeps the skid
// sound values. Every frame it places the visual wheel (a pivot around the authored model) at
// the suspended wheel position and spins and steers it.
//
// The class is split by concern across source files of the same name:
//   Vexa_WheelCollider.cpp          lifecycle, the physics-step and frame sequences
//   Vexa_WheelColliderTorque.cpp    drive layouts, motor torque, brakes, steering
//   Vexa_WheelColliderFriction.cpp  behaviour presets, ground lookup, drift friction model
//   Vexa_WheelColliderEffects.cpp   skid marks, skid sound, smoke emitters
//   Vexa_WheelColliderVisual.cpp    pivot and visual wheel alignment
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace game {

class Vexa_CarControllerV3;
class Vexa_GroundMaterials;
class Vexa_Settings;
class Vexa_Skidmarks;

class Vexa_WheelCollider : public engine::Behaviour {
public:
    using FrictionCurve = engine::WheelFrictionCurve;

    // The smoke or dust emitter of one ground material. It emits by slip through its particle
    // system; an emitter template without one is switched on and off instead.
    struct WheelParticles {
        engine::Ref<engine::SceneObject> emitter;
        engine::Ref<engine::ParticleSystem> particles;
        bool emitting = false;
    };
    // The slip at which a wheel smokes at its emitter's own rates; it smokes in proportion.
    static constexpr float fullSmokeSlip = 1;

    engine::Ref<Vexa_Settings> VexaSettingsInstance;
    engine::Ref<Vexa_GroundMaterials> VexaGroundMaterialsInstance;
    // The shared settings and ground table, loaded on first use; throw a missing-reference
    // error when the asset cannot be loaded.
    Vexa_Settings& VexaSettings();
    Vexa_GroundMaterials& VexaGroundMaterials();

    engine::Ref<engine::WheelCollider> _wheelCollider;
    // The engine wheel on this object, taken on first use.
    engine::WheelCollider& wheelCollider();

    engine::Ref<Vexa_CarControllerV3> carController;
    engine::Ref<engine::RigidBody> rigid;
    std::vector<engine::Ref<Vexa_WheelCollider>> allWheelColliders;
    // The visual wheel: handed over by the car at creation, replaced by its pivot at start.
    engine::Ref<engine::SceneObject> wheelModel;
    float wheelRotation = 0;    // degrees, accumulated spin of the visual wheel
    float camber = 0;           // degrees
    float wheelRPMToSpeed = 0;  // wheel surface speed the engine model reads
    engine::Ref<Vexa_Skidmarks> skidmarks;
    float startSlipValue = 0.25f;  // slip above which the wheel skids; also the TCS threshold
    int lastSkidmark = -1;         // last skid-mark section of this wheel's strip, −1 for none
    float wheelSlipAmountForward = 0;
    float wheelSlipAmountSideways = 0;
    float totalSlip = 0;  // smoothed forward + sideways slip
    FrictionCurve forwardFrictionCurve;
    FrictionCurve sidewaysFrictionCurve;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> audioClip;   // the current ground's skid clip
    std::vector<WheelParticles> allWheelParticles;  // one per ground-material entry
    float tractionHelpedSidewaysStiffness = 1;      // written by the car's traction helper
    float minForwardStiffness = 0.75f;
    float maxForwardStiffness = 1;
    float minSidewaysStiffness = 0.75f;
    float maxSidewaysStiffness = 1;
    // No level has a terrain, so the splat-map cache stays empty (see groundIndex).
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int mNumTextures = 0;
    float compression = 0;  // smoothed visual suspension compression, 0..1

    void ApplyMotorTorque(float torque);
    void ApplySteering();
    void ApplyBrakeTorque(float brake);
    bool OverTorque();
    bool isSkidding() const;
    static FrictionCurve SetFrictionCurves(FrictionCurve curve, float extremumSlip,
                                           float extremumValue, float asymptoteSlip,
                                           float asymptoteValue);

    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate() override;

private:
    bool isFrontWheel() const;
    bool isRearWheel() const;  // rear left or rear right, not the extra rear wheels
    bool isExtraRearWheel() const;
    bool works() const;  // the car is enabled and awake

    void findSkidmarks();
    void applyBehaviorPreset();
    void createSkidAudioSource();
    void createParticles();
    void CreatePivotOfTheWheel();

    void DriveTorque();
    void Brakes();
    void ESPBrakes();
    int groundIndex(const engine::WheelHit& hit);
    void Frictions(const engine::WheelHit& hit, int ground);
    void DriftFriction(const engine::WheelHit& hit);
    void SkidMarks(const engine::WheelHit& hit);
    void Audio();
    void SkidSound(bool skidding);
    // The slip the shared skid sound reads: the smaller of the smoothed and this step's.
    float skidSlip() const;
    // With shared skid sources: whether this wheel skids most of its car's wheels.
    bool leadsSharedSkidSound() const;
    void Particles(int ground, const engine::WheelHit& hit);
    void WheelAlign();

    float stepSlip_ = 0;  // forward + sideways slip of the last step, unsmoothed
};

}  // namespace game
