#pragma once
// The scene's replay recorder, on the vehicle registry's object. For now it keeps the mode and
// hands the car to and from outside control; sampling and playback of the tracks come later.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Vexa_CarControllerV3;

class Vexa_Recorder : public engine::Behaviour {
public:
    enum class Mode : std::int32_t { Neutral = 0, Play = 1, Record = 2 };

    // The car being recorded or driven: the registry's active player vehicle, refreshed every
    // physics step.
    engine::Ref<Vexa_CarControllerV3> carController;
    Mode mode = Mode::Neutral;

    // Toggles recording.
    void Record();
    // Toggles playback: the car's inputs are taken away from the player while it plays.
    void Play();
    void Stop();

    void onPhysicsStep() override;
};

}  // namespace game
