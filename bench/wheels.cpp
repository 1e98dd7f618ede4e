// One physics step of cars on the test track (a ground box and 96 static walls): ours, four
// wheel colliders per car, beside the same car on Bullet's own ray-cast vehicle in a bare
// Bullet world holding the same static boxes. Each car circles at about 10 m/s on a fixed
// steer, its throttle held by a small speed controller so a long run stays on the pad.
// Prints both costs and their ratio at the end.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_Skidmarks.h"
#include "scenes/DriftPadScene.h"
#include "tests/scenes/WheelTestCar.h"

namespace {

using engine::Vector3;
using namespace wheel_test;

constexpr float step = 0.02f;          // s
constexpr float cruiseSpeed = 10.0f;   // m/s
constexpr float steerDegrees = 10.0f;  // on the front wheels
constexpr float radius = 0.34f;        // m

// Car spots 35 m apart around the middle of the pad, clear of each other's circles.
Vector3 spot(int i) {
    const float xs[] = {-52.5f, -17.5f, 17.5f, 52.5f};
    const float zs[] = {-35.0f, 0.0f, 35.0f};
    return {xs[i % 4], 0, zs[(i / 4) % 3]};
}

float throttleFor(float speed) {
    return std::clamp(cruiseSpeed - speed, 0.0f, 1.0f) * 0.3f;
}

// ---- ours ----------------------------------------------------------------------------------

struct OurCars {
    CarOnTrack scene;
    engine::PhysicsWorld& world = scene.runtime.service<engine::PhysicsWorld>();
    std::vector<TestCar> cars;

    explicit OurCars(int count) {
        cars.push_back(scene.car);
        for (int i = 1; i < count; ++i) {
            scenes::TestTrack moved = scene.track;
            moved.spawnPosition = spot(i);
            cars.push_back(buildTestCar(moved));
        }
        scene.car.body->teleport(spot(0) + Vector3(0, centreHeight, 0),
                                 scene.car.body->transform().rotation());
        for (const TestCar& car : cars) car.steer(steerDegrees);
        for (int i = 0; i < 250; ++i) stepOnce();  // into the circle
    }
    void stepOnce() {
        for (const TestCar& car : cars) car.throttle(throttleFor(car.forwardSpeed()));
        world.physicsStep(step);
    }
};

// ---- Bullet's vehicle ----------------------------------------------------------------------

struct BulletCars {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> chassis;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btBoxShape chassisBox{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassisShape;

    BulletCars(int count, bool refreshStaticBounds) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(refreshStaticBounds);
        addTrack();
        // The same box as ours, 0.1 m above the centre of mass.
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)),
                                   &chassisBox);
        for (int i = 0; i < count; ++i) addCar(spot(i));
        for (int i = 0; i < 250; ++i) stepOnce();
    }
    ~BulletCars() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& c : chassis) world.removeRigidBody(c.get());
        for (auto& s : statics) world.removeRigidBody(s.get());
    }

    // The test track's boxes, read from a scene that assembles it.
    void addTrack() {
        engine::Runtime rt;
        const scenes::TestTrack track =
            scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
        std::vector<engine::SceneObject*> boxes{track.ground.tryGet()};
        for (const auto& b : track.barriers) boxes.push_back(b.tryGet());
        for (engine::SceneObject* o : boxes) {
            const Vector3 size = o->getComponent<engine::BoxCollider>()->size();
            const Vector3 p = o->transform().position();
            const engine::Quaternion q = o->transform().rotation();
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
            // Static rigid bodies: the vehicle's ray caster only sees rigid bodies.
            auto object = std::make_unique<btRigidBody>(0.0f, nullptr, shapes.back().get());
            object->setWorldTransform(
                btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(object.get());
            statics.push_back(std::move(object));
        }
    }

    void addCar(Vector3 at) {
        btVector3 inertia;
        chassisShape.calculateLocalInertia(carMass, inertia);
        const btTransform pose(btQuaternion::getIdentity(), btVector3(at.x, centreHeight, at.z));
        auto body = std::make_unique<btRigidBody>(carMass, nullptr, &chassisShape, inertia);
        body->setWorldTransform(pose);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());

        // Bullet's spring and damper are per kilogram of the car; it has no preload, so the
        // rest length carries the static sag to sit at the same height as ours.
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 35000.0f / carMass;
        tuning.m_suspensionCompression = 4500.0f / carMass;
        tuning.m_suspensionDamping = 4500.0f / carMass;
        tuning.m_maxSuspensionTravelCm = 25.0f;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 20000.0f;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        const float sag = carMass / 4 * 9.81f / 35000.0f;
        const float wheelHeight = -centreHeight + radius + restExtension;
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 == 0) ? -halfTrack : halfTrack;
            const float z = i < 2 ? axleOffset : -axleOffset;
            vehicle->addWheel(btVector3(x, wheelHeight, z), btVector3(0, -1, 0),
                              btVector3(-1, 0, 0), restExtension + sag, radius, tuning, i < 2);
        }
        for (int i = 0; i < 2; ++i)
            vehicle->setSteeringValue(steerDegrees * 3.14159265f / 180.0f, i);
        world.addAction(vehicle.get());
        chassis.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }

    void stepOnce() {
        for (auto& v : vehicles) {
            const float force =
                motorTorque * throttleFor(v->getCurrentSpeedKmHour() / 3.6f) / radius;
            v->applyEngineForce(force, 2);
            v->applyEngineForce(force, 3);
        }
        world.stepSimulation(step, 1, step);
    }
};

// ---- benchmarks ----------------------------------------------------------------------------

void Ours(benchmark::State& state) {
    engine::Log::setEcho(false);
    OurCars cars(static_cast<int>(state.range(0)));
    for (auto _ : state) cars.stepOnce();
    const TestCar& car = cars.cars.front();
    state.counters["speed_m_s"] = car.forwardSpeed();
    if (!car[RearLeft].isGrounded()) state.SkipWithError("the car left the ground");
}
BENCHMARK(Ours)->ArgName("cars")->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BulletVehicle(benchmark::State& state) {
    engine::Log::setEcho(false);
    BulletCars cars(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) cars.stepOnce();
    const btRaycastVehicle& car = *cars.vehicles.front();
    state.counters["speed_m_s"] = car.getCurrentSpeedKmHour() / 3.6f;
    if (!car.getWheelInfo(2).m_raycastInfo.m_isInContact)
        state.SkipWithError("the car left the ground");
    state.SetLabel(state.range(1) ? "static bounds refreshed each step"
                                  : "static bounds left alone");
}
BENCHMARK(BulletVehicle)
    ->ArgNames({"cars", "refreshAll"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMicrosecond);

// The game's player car on the drift pad: controller, four wheels with the game's wheel
// components, helpers, drift detection, scorer and skid marks. One iteration is one frame of
// 0.02 s, which holds exactly one physics step. Cruising holds 10 m/s on a gentle steer and never
// slides; drifting holds full throttle and full right lock, a power slide round the middle of
// the pad at about 105 km/h, with every part of the car at work (skid marks laid every step,
// the scorer counting, the helpers holding the slide).
scenes::DriftPad freshPad() {
    game::Vexa_Settings::resetInstance();
    return scenes::assembleDriftPad();
}

struct PlayerCarOnPad {
    engine::Runtime rt;
    scenes::DriftPad pad;
    game::Vexa_CarControllerV3& car;
    game::Vexa_Skidmarks* marks = nullptr;
    long frames = 0, slidingFrames = 0;

    PlayerCarOnPad() : pad(freshPad()), car(*pad.car.controller) {
        engine::Transform& root = pad.car.root->transform();
        root.setPosition({0, root.position().y, 0});
    }
    template <class Drive>
    void frame(Drive drive) {
        drive(car);
        rt.frame(step);
        ++frames;
        if (car.driftingNow) ++slidingFrames;
        if (!marks) marks = rt.findObjectOfType<game::Vexa_Skidmarks>();
    }
    void report(benchmark::State& state) const {
        state.counters["speed_kmh"] = car.speed;
        state.counters["sliding_share"] =
            frames ? static_cast<double>(slidingFrames) / static_cast<double>(frames) : 0;
        state.counters["skid_sections"] = marks ? marks->numMarks : 0;
    }
};

void cruise(game::Vexa_CarControllerV3& car) {
    car.gasInput = std::clamp(cruiseSpeed * 3.6f - car.speed, 0.0f, 10.0f) * 0.05f;
    car.steerInput = 0.3f;
}

void powerSlide(game::Vexa_CarControllerV3& car) {
    car.gasInput = 1;
    car.steerInput = 1;
}

void PlayerCarCruising(benchmark::State& state) {
    engine::Log::setEcho(false);
    PlayerCarOnPad on;
    for (int i = 0; i < 250; ++i) on.frame(cruise);
    on.frames = on.slidingFrames = 0;
    for (auto _ : state) on.frame(cruise);
    on.report(state);
    if (on.slidingFrames > 0) state.SkipWithError("the cruising car slid");
}
// A fixed count: the power slide's circle creeps across the pad and reaches the barriers after
// some 2,000 s of game time; 60,000 frames (20 minutes) stay well clear of them.
constexpr int playerCarFrames = 60000;
BENCHMARK(PlayerCarCruising)->Unit(benchmark::kMicrosecond)->Iterations(playerCarFrames);

void PlayerCarDrifting(benchmark::State& state) {
    engine::Log::setEcho(false);
    PlayerCarOnPad on;
    for (int i = 0; i < 1500; ++i) on.frame(powerSlide);  // 30 s: up to speed and sliding
    on.frames = on.slidingFrames = 0;
    const int sectionsBefore = on.marks ? on.marks->numMarks : 0;
    for (auto _ : state) on.frame(powerSlide);
    on.report(state);
    if (on.slidingFrames * 10 < on.frames * 9) state.SkipWithError("the car did not hold a slide");
    if (!on.marks || on.marks->numMarks - sectionsBefore < on.frames)
        state.SkipWithError("the sliding car laid fewer skid marks than one a step");
}
BENCHMARK(PlayerCarDrifting)->Unit(benchmark::kMicrosecond)->Iterations(playerCarFrames);

// Keeps each benchmark's time per step (the median when repeated) so the ratios can be
// printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                microseconds[name] = run.GetAdjustedRealTime();
                medians[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !medians[name]) {
                microseconds[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const char* const bulletOne = "BulletVehicle/cars:1/refreshAll:0";
        for (const auto& [name, target] :
             {std::pair{"PlayerCarCruising/", 1.2}, std::pair{"PlayerCarDrifting/", 0.8}}) {
            if (!microseconds.count(name) || !microseconds.count(bulletOne)) continue;
            const double player = microseconds[name], bullet = microseconds[bulletOne];
            std::printf(
                "%.*s: %.2f us/step, Bullet's vehicle %.2f us/step, ratio %.2fx (target <= "
                "%.1fx)\n",
                static_cast<int>(std::strlen(name) - 1), name, player, bullet, player / bullet,
                target);
        }
        for (const char* cars : {"1", "10"}) {
            const std::string ours = std::string("Ours/cars:") + cars;
            const std::string bullet = std::string("BulletVehicle/cars:") + cars + "/refreshAll:0";
            if (!microseconds.count(ours) || !microseconds.count(bullet)) continue;
            std::printf(
                "%s car(s): ours %.2f us/step, Bullet's vehicle %.2f us/step, ratio %.2fx (target "
                "<= 1.0x)\n",
                cars, microseconds[ours], microseconds[bullet],
                microseconds[ours] / microseconds[bullet]);
        }
    }
    std::map<std::string, double> microseconds;
    std::map<std::string, bool> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
