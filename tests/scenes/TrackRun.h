#pragma once
// A track scene driven by the waypoint driver, with what the tests watch: finish-line
// crossings and the wheels on the grass.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "game/level/WaypointDriver.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/TrackScene.h"

namespace track_test {

// On the finish line: the times the player car crossed it (entries less than a second apart
// are one crossing).
class LapCounter : public engine::Behaviour {
public:
    std::vector<double> crossings;  // s of game time

    void onTriggerEntry(engine::Collider& other) override {
        if (!other.sceneObject().compareTag("Player")) return;
        const double now = engine::Runtime::current().time();
        if (crossings.empty() || now - lastEntry_ > 1) crossings.push_back(now);
        lastEntry_ = now;
    }

private:
    double lastEntry_ = 0;
};

// Every physics step: whether any wheel stands on the grass.
class GrassWatch : public engine::Behaviour {
public:
    game::Vexa_CarControllerV3* car = nullptr;
    double onGrass = 0;      // s in all
    double longestRun = 0;   // s, the longest unbroken stretch
    double slidingTime = 0;  // s the car reported a slide

    void onPhysicsStep() override {
        const double h = engine::Runtime::current().deltaTime();
        bool grass = false;
        for (const auto& wheel : car->allWheelColliders) {
            engine::WheelHit hit;
            if (wheel->wheelCollider().getGroundHit(hit) && hit.collider &&
                hit.collider->sceneObject().compareTag(scenes::grassTag))
                grass = true;
        }
        run_ = grass ? run_ + h : 0;
        if (grass) onGrass += h;
        longestRun = std::max(longestRun, run_);
        if (car->driftingNow) slidingTime += h;
    }

private:
    double run_ = 0;
};

struct DrivenTrack {
    scenes::TrackScene scene;
    game::WaypointDriver* driver = nullptr;
    LapCounter* laps = nullptr;
    GrassWatch* grass = nullptr;
};

// Builds the scene with the driver and the watchers in the current runtime.
inline DrivenTrack driveTrack(const std::string& trackFile) {
    DrivenTrack d{scenes::assembleTrackScene(trackFile)};
    engine::Runtime::current().assemble([&] {
        engine::SceneObject& o = engine::SceneObject::create("Driver");
        d.driver = &o.addComponent<game::WaypointDriver>();
        d.driver->waypoints = d.scene.track.waypoints;
        d.grass = &o.addComponent<GrassWatch>();
        d.grass->car = d.scene.car.controller;
        d.laps = &d.scene.track.finishLine->addComponent<LapCounter>();
    });
    return d;
}

inline std::string levelFile(int level) {
    return "tracks/level" + std::to_string(level) + ".json";
}

}  // namespace track_test
