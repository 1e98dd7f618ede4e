#include "scenes/CarAssembler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "game/vehicle/settings/Vexa_Settings.h"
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
                      Mutation{"/controller/maxspeed", 0, "> 0 and <= 1000"}));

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

}  // namespace
