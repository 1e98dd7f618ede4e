#pragma once
// The scene's replay recorder, on the vehicle registry's object. While recording it samples the
// player car once per physics step into three parallel tracks: driver inputs, pose and body
// motion. Playback puts the car at the first recorded pose, cuts the player off and, step by
// step, writes the recorded inputs back into the car and forces the recorded velocities onto its
// body, so the physics drives the run again.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"

namespace game {

class Vexa_Recorder : public engine::Behaviour {
public:
    enum class Mode : std::int32_t { Neutral = 0, Play = 1, Record = 2 };

    // The driver-side state of the car in one step, in the order the car's fields are read.
    struct PlayerInput {
        float gasInput = 0;
        float brakeInput = 0;
        float steerInput = 0;
        float handbrakeInput = 0;
        float clutchInput = 0;
        float boostInput = 0;
        float idleInput = 0;
        float fuelInput = 0;
        int direction = 1;
        bool canGoReverse = false;  // the car's canGoReverseNow
        int currentGear = 0;
        bool changingGear = false;
        Vexa_CarControllerV3::IndicatorsOn indicatorsOn = Vexa_CarControllerV3::IndicatorsOn::Off;
        bool lowBeamHeadLightsOn = false;
        bool highBeamHeadLightsOn = false;

        PlayerInput() = default;
        PlayerInput(float gasInput, float brakeInput, float steerInput, float handbrakeInput,
                    float clutchInput, float boostInput, float idleInput, float fuelInput,
                    int direction, bool canGoReverse, int currentGear, bool changingGear,
                    Vexa_CarControllerV3::IndicatorsOn indicatorsOn, bool lowBeamHeadLightsOn,
                    bool highBeamHeadLightsOn);
    };

    // World pose of the car's object.
    struct PlayerTransform {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    // Motion of the car's body.
    struct PlayerRigidBody {
        engine::Vector3 velocity;         // m/s
        engine::Vector3 angularVelocity;  // rad/s
    };

    // The car being recorded or driven: the registry's active player vehicle, refreshed every
    // physics step.
    engine::Ref<Vexa_CarControllerV3> carController;
    // Element i of each track belongs to the same physics step.
    std::vector<PlayerInput> Inputs;
    std::vector<PlayerTransform> Transforms;
    std::vector<PlayerRigidBody> RigidBodies;
    Mode mode = Mode::Neutral;

    // Toggles recording; starting a recording clears the tracks.
    void Record();
    // Toggles playback of what was recorded, from the first sample.
    void Play();
    void Stop();

    void onPhysicsStep() override;

private:
    // Writes the recorded inputs, one sample per physics step.
    engine::Routine Replay();
    // Forces the recorded velocities, one sample per physics step.
    engine::Routine Revel();
    // The end of playback, whichever routine reaches it.
    void finishPlayback();
    void stopPlaybackRoutines();
    void sample(Vexa_CarControllerV3& car);
};

}  // namespace game
