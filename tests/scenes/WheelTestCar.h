#pragma once
// A test car for wheel tests on a test track: a 1200 kg box on four wheel colliders at the
// tuned starting values (0.34 m wheels, 0.25 m of travel, 35 000 N/m, 4 500 N·s/m), rear-wheel
// drive, with its centre of mass 0.40 m above the contact line, on the friction curves the
// game's drift handling sets. It starts at rest on the track's spawn point, settled at the
// suspension's target position. Free of the test framework, so the wheel benchmark builds the
// same car.
#include <array>
#include <functional>
#include <string>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "scenes/TestTrack.h"

namespace wheel_test {

using engine::Quaternion;
using engine::Vector3;
using engine::WheelCollider;

inline constexpr float carMass = 1200;          // kg
inline constexpr float centreHeight = 0.40f;    // m above the contact line
inline constexpr float halfTrack = 0.8f;        // m
inline constexpr float axleOffset = 1.3f;       // m ahead of and behind the centre of mass
inline constexpr float motorTorque = 1500;      // N·m per rear wheel
inline constexpr float brakeTorque = 2000;      // N·m, front; the rear gets half
inline constexpr float restExtension = 0.125f;  // m: 0.25 m of travel at target position 0.5
inline constexpr double framesPerSecond = 60.0;

enum Wheel { FrontLeft, FrontRight, RearLeft, RearRight };

struct TestCar {
    engine::RigidBody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    WheelCollider& operator[](Wheel w) const { return *wheels[w]; }
    void throttle(float amount) const {
        for (Wheel w : {RearLeft, RearRight}) wheels[w]->setMotorTorque(motorTorque * amount);
    }
    void brake(float amount) const {
        for (Wheel w : {FrontLeft, FrontRight}) wheels[w]->setBrakeTorque(brakeTorque * amount);
        for (Wheel w : {RearLeft, RearRight})
            wheels[w]->setBrakeTorque(0.5f * brakeTorque * amount);
    }
    void steer(float degrees) const {
        for (Wheel w : {FrontLeft, FrontRight}) wheels[w]->setSteerAngle(degrees);
    }
    void setSidewaysStiffness(float stiffness) const {
        for (WheelCollider* w : wheels) {
            engine::WheelFrictionCurve curve = w->sidewaysFriction();
            curve.stiffness = stiffness;
            w->setSidewaysFriction(curve);
        }
    }
    Vector3 position() const { return body->transform().position(); }
    Vector3 velocity() const { return body->velocity(); }
    float forwardSpeed() const { return Vector3::dot(velocity(), body->transform().forward()); }
    float sidewaysSpeed() const { return Vector3::dot(velocity(), body->transform().right()); }
    float yawRate() const { return Vector3::dot(body->angularVelocity(), body->transform().up()); }
};

// The car at the track's spawn, tilted with the ground.
inline TestCar buildTestCar(const scenes::TestTrack& track) {
    TestCar car;
    const Quaternion tilt = Quaternion::euler(track.groundPitchDegrees, 0, 0);
    const Vector3 up = tilt * Vector3::up();
    engine::Runtime::current().assemble([&] {
        engine::SceneObject& root = engine::SceneObject::create("Test car");
        root.transform().setPositionAndRotation(track.spawnPosition + up * centreHeight,
                                                tilt * track.spawnRotation);
        auto& body = root.addComponent<engine::RigidBody>();
        body.setMass(carMass);
        body.setSleepAllowed(false);
        auto& box = root.addComponent<engine::BoxCollider>();
        box.setSize({1.8f, 0.6f, 4.2f});
        box.setCenter({0, 0.1f, 0});
        body.setCenterOfMass(Vector3::zero());
        car.body = &body;

        const float wheelHeight = -centreHeight + 0.34f + restExtension;
        const char* names[] = {"Front left", "Front right", "Rear left", "Rear right"};
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& w = engine::SceneObject::create(names[i]);
            w.transform().setParent(&root.transform(), false);
            const float x = (i % 2 == 0) ? -halfTrack : halfTrack;
            const float z = i < 2 ? axleOffset : -axleOffset;
            w.transform().setLocalPosition({x, wheelHeight, z});
            auto& wheel = w.addComponent<WheelCollider>();
            wheel.setRadius(0.34f);
            wheel.setMass(20);
            wheel.setSuspensionDistance(0.25f);
            wheel.setSuspensionSpring({35000, 4500, 0.5f});
            wheel.setWheelDampingRate(0.25f);
            wheel.setForceAppPointDistance(0.1f);
            wheel.setForwardFriction({0.3f, 1.0f, 0.8f, 1.0f, 1.0f});
            wheel.setSidewaysFriction({0.3f, 1.0f, 0.5f, 1.0f, 1.0f});
            car.wheels[i] = &wheel;
        }
    });
    return car;
}

// A runtime with a track and the test car on it, run frame by frame at 60 fps.
struct CarOnTrack {
    engine::Runtime runtime;
    scenes::TestTrack track;
    TestCar car;

    explicit CarOnTrack(const std::string& trackFile = "tracks/test_track.json")
        : track(scenes::assembleTestTrack(engine::contentPath(trackFile))),
          car(buildTestCar(track)) {}

    // Runs whole frames for `seconds`, calling `eachFrame` after every one.
    void run(double seconds, const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(seconds * framesPerSecond + 0.5);
        for (int i = 0; i < frames; ++i) {
            runtime.frame(1.0 / framesPerSecond);
            if (eachFrame) eachFrame();
        }
    }
    // Runs until `done` holds or `limit` seconds pass; returns the time taken.
    double runUntil(const std::function<bool()>& done, double limit) {
        double t = 0;
        while (t < limit && !done()) {
            runtime.frame(1.0 / framesPerSecond);
            t += 1.0 / framesPerSecond;
        }
        return t;
    }
};

}  // namespace wheel_test
