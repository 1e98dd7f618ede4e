#pragma once
// One run of a level, as exact replays need it: the clock of every frame, the driver inputs the
// car read at every physics step and in every frame, the car's state (and the scorer's total)
// every second of physics steps and at the end, and what the run banked. Played on the build
// that recorded it, from the level's first frame with the same clocks and inputs, the run comes
// out the same to the bit.
#include <cstdint>
#include <string>
#include <vector>

#include "game/vehicle/replay/DriverInputs.h"

namespace game {

struct RunRecording {
    struct Frame {
        double unscaledDelta = 0;  // s
        float timeScale = 1;
        std::uint32_t steps = 0;  // physics steps the frame ran
        DriverInputs inputs;      // as the car read them in the frame's update
    };
    // The state where the run stood at the start of physics step `step` (before its inputs),
    // or after the last frame for the end.
    struct Checkpoint {
        std::uint32_t step = 0;     // physics steps of the run before it
        std::uint64_t carHash = 0;  // RunStateFigures::ofCar(car).hash()
        float scorerTotal = 0;      // the drift scorer's banked points
    };
    enum class Outcome : std::uint8_t { Unfinished = 0, Won = 1, Failed = 2 };

    // Build that recorded the run (engine::buildIdentity()).
    std::string buildHash;
    std::string buildDescription;
    int level = 0;            // 1 …
    int car = 0;              // roster index of the car driven
    int wheel = -1;           // the wheel design fitted (the store's "wheel"); -1: the car's own
    double fixedStep = 0.02;  // s
    double startAccumulator = 0;         // s of physics time the level started with
    std::uint32_t checkpointEvery = 50;  // physics steps between checkpoints

    Outcome outcome = Outcome::Unfinished;
    std::int32_t coins = 0;  // what the level banked
    float points = 0;        // the scorer's banked total at the end

    std::vector<Frame> frames;
    std::vector<DriverInputs> steps;  // the inputs of every physics step, in order
    std::vector<Checkpoint> checkpoints;
    Checkpoint end;

    // Steps between checkpoints for a physics step of `fixedStep` s: one second's worth.
    static std::uint32_t checkpointsEvery(double fixedStep);
    bool checkpointDue(std::uint32_t step) const { return step % checkpointEvery == 0; }
    double seconds(std::uint32_t step) const { return step * fixedStep; }
};

}  // namespace game
