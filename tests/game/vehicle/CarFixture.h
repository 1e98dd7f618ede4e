#pragma once
// A flat ground and cars assembled in code, run frame by frame at 60 frames per second with the
// 0.02 s physics step. Each car is a 1200 kg rear-wheel-drive body with a box collider and four
// wheel objects, each holding an engine wheel and the game's wheel, set to the wheel notes'
// starting values. The vehicle settings are fresh ones with on-screen controls, so tests write
// the car's inputs themselves.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector3.h"

namespace engine {
class RigidBody;
class WheelCollider;
}  // namespace engine

namespace game {
class Vexa_CarControllerV3;
class Vexa_Settings;
class Vexa_WheelCollider;
}  // namespace game

namespace vehicle_test {

// Runs `step` in every physics step after the cars and their wheels have done theirs.
class StepProbe : public engine::Behaviour {
public:
    std::function<void()> step;
    void onPhysicsStep() override {
        if (step) step();
    }
};

struct TestCar {
    game::Vexa_CarControllerV3* car = nullptr;
    engine::RigidBody* body = nullptr;
    // Front left, front right, rear left, rear right.
    std::array<game::Vexa_WheelCollider*, 4> wheels{};
    std::array<engine::WheelCollider*, 4> engineWheels{};
};

class CarWorld {
public:
    static constexpr double fps = 60;
    // Height of the car's origin (the wheel objects' plane) when it rests on its wheels.
    static constexpr float restHeight = 0.465f;  // m

    // `configure` adjusts the fresh settings before any car exists.
    explicit CarWorld(const std::function<void(game::Vexa_Settings&)>& configure = {});
    ~CarWorld();
    CarWorld(const CarWorld&) = delete;
    CarWorld& operator=(const CarWorld&) = delete;

    engine::Runtime rt;
    game::Vexa_Settings& settings();

    // Assembles a car; `author` sets its designer values before its creation callbacks run.
    TestCar addCar(const std::function<void(game::Vexa_CarControllerV3&)>& author = {},
                   engine::Vector3 position = {0, restHeight, 0},
                   engine::Quaternion rotation = engine::Quaternion::identity(),
                   const std::string& name = "Car");
    // A probe created after every car so far, so it sees each step's finished car state.
    StepProbe& addProbe(std::function<void()> step);

    void runFrames(int frames);
    void runSeconds(double seconds);
    // Runs frames until `done` holds after a frame; false if it never did within `maxSeconds`.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
};

}  // namespace vehicle_test
