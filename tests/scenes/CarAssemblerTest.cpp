#include "scenes/CarAssembler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/TestTrack.h"
#include "tests/support/TempDirectory.h"

namespace {

using nlohmann::json;

json shippedCar() {
    std::ifstream in(engine::contentPath("cars/drift_car.json"));
    return json::parse(in, nullptr, true, true);
}

struct Mutation {
    const char* pointer;  // the value changed in the shipped car, and the pointer refused
    json value;
    const char* expected;
};

class CarFileOutOfRange : public ::testing::TestWithParam<Mutation> {};

// Values a car cannot drive with, and the huge ones that used to reach the physics as infinity
// (a suspension of 1e19 m, a centre of mass at 1e308 m), are refused with their pointer before
// anything is built.
TEST_P(CarFileOutOfRange, IsRefusedWithThePointerAndBuildsNothing) {
    const Mutation& m = GetParam();
    json car = shippedCar();
    car[json::json_pointer(m.pointer)] = m.value;
    test::TempDirectory dir;
    const auto file = dir.path() / "car.json";
    std::ofstream(file) << car.dump();

    engine::Runtime rt;
    try {
        scenes::assembleCar(file, {}, {});
        ADD_FAILURE() << "accepted " << m.value.dump();
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), file.string());
        EXPECT_EQ(e.pointer(), m.pointer);
        EXPECT_NE(e.expected().find(m.expected), std::string::npos) << e.what();
    }
    EXPECT_TRUE(rt.objects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarFileOutOfRange,
    ::testing::Values(Mutation{"/controller/brakeTorque", -100, "from 0 to 100000"},
                      Mutation{"/body/mass", 0, "> 0 and <= 100000"},
                      Mutation{"/wheels/radius", 0, "> 0 and <= 5"},
                      Mutation{"/wheels/radius", -0.34, "> 0 and <= 5"},
                      Mutation{"/wheels/suspensionDistance", 1e19, "from 0 to 5"},
                      Mutation{"/body/centerOfMass", {0, 1e308, 0}, "from -20 to 20"},
                      Mutation{"/body/colliders/0/size", {1.7, 0, 4}, "> 0 and <= 50"},
                      Mutation{"/wheels/sidewaysFriction/0", 1e30, "> 0 and <= 100"},
                      Mutation{"/controller/steerAngle", 200, "from 0 to 90"},
                      Mutation{"/controller/totalGears", 1, "from 2 to 12"},
                      Mutation{"/controller/maxspeed", 0, "> 0 and <= 1000"},
                      Mutation{"/shape/cabin", 0.75, "a cabin that fits behind the bonnet"},
                      Mutation{"/shape/height", 0.1, "a roof above the rideHeight"},
                      Mutation{"/shape/rearRake", 0.8, "rakes that leave a roof"},
                      Mutation{"/shape/waist", 1, "> 0 and < 1"},
                      Mutation{"/paint/body", "crimson", "a colour"}));

// The car cannot drive without the vehicle settings: a refused settings asset refuses the car.
TEST(CarAssembler, ABadSettingsAssetRefusesTheCarWithTheAssetsError) {
    test::TempDirectory content;
    std::filesystem::copy(engine::contentDirectory(), content.path(),
                          std::filesystem::copy_options::recursive);
    engine::setContentDirectory(content.path());
    std::ofstream(engine::resourcePath(game::Vexa_Settings::resourcePath))
        << R"({"behaviorType": "Drfit"})";

    engine::Runtime rt;
    try {
        scenes::assembleCar(engine::contentPath("cars/drift_car.json"), {}, {});
        ADD_FAILURE() << "a car was built without its settings";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.pointer(), "/behaviorType");
        EXPECT_NE(e.file().find("Vexa_Settings.json"), std::string::npos);
    }
    EXPECT_TRUE(rt.objects().empty());
}

// The shaped body rests on its wheels as its file says: the sill at the ride height over the
// ground, below the tops of the tyres (no gap between body and wheels), the roof at the height.
TEST(CarAssembler, EveryRosterCarSitsOnItsWheelsAtItsRideHeight) {
    engine::Runtime rt;
    scenes::assembleTestTrack(engine::contentPath("tracks/test_track.json"));
    std::vector<scenes::AssembledCar> cars;
    for (int i = 0; i < scenes::rosterSize; ++i)
        cars.push_back(
            scenes::assembleRosterCar(i, {6.0f * static_cast<float>(i), 0.3f, -100}, {}));
    for (int frame = 0; frame < 120; ++frame) rt.frame(1.0 / 60);

    for (int i = 0; i < scenes::rosterSize; ++i) {
        SCOPED_TRACE(scenes::carFile(i));
        std::ifstream in(engine::contentPath(scenes::carFile(i)));
        const json shape = json::parse(in, nullptr, true, true)["shape"];
        const engine::MeshRenderer& body = *cars[static_cast<std::size_t>(i)].bodyRenderer;
        const auto& mesh = *body.getComponent<engine::MeshFilter>()->mesh();
        float lowest = 1e9f, highest = -1e9f;
        for (const engine::Vector3& v : mesh.vertices()) {
            const float y = body.transform().transformPoint(v).y;  // the ground's top is at 0
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        EXPECT_NEAR(lowest, shape["rideHeight"].get<float>(), 0.03f) << "m, sill over the ground";
        EXPECT_NEAR(highest, shape["height"].get<float>(), 0.03f) << "m, roof over the ground";
        const game::Vexa_CarControllerV3& car = *cars[static_cast<std::size_t>(i)].controller;
        engine::WheelCollider& wheel = car.FrontLeftWheelCollider->wheelCollider();
        engine::WheelHit hit;
        ASSERT_TRUE(wheel.getGroundHit(hit));
        EXPECT_GT(hit.point.y + 2 * wheel.radius(), lowest + 0.2f)
            << "the tyre reaches into the body";
    }
}

// The showroom and the level's car list address the roster by index.
TEST(CarAssembler, RosterIndexesNameTheElevenFilesAndNothingElse) {
    EXPECT_EQ(scenes::carFile(0), "cars/car00.json");
    EXPECT_EQ(scenes::carFile(10), "cars/car10.json");
    for (int outside : {-1, scenes::rosterSize})
        EXPECT_THROW(scenes::carFile(outside), std::out_of_range);
    for (int i = 0; i < scenes::rosterSize; ++i)
        EXPECT_TRUE(std::filesystem::exists(engine::contentPath(scenes::carFile(i)))) << i;
}

}  // namespace
