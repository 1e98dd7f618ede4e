// The rear lamps follow the driver: dark while driving on, brake lamps while braking, reversing
// lamps once the car backs up (in reverse an automatic car's pedals swap: gas brakes).
#include "game/vehicle/car/CarLamps.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "tests/game/vehicle/CarFixture.h"

namespace {

TEST(CarLamps, DarkWhileDrivingBrakeLampsWhileBrakingReversingLampsInReverse) {
    vehicle_test::CarWorld world;
    vehicle_test::TestCar made = world.addCar();
    game::Vexa_CarControllerV3& car = *made.car;
    game::CarLamps* lamps = nullptr;
    world.rt.assemble([&] {
        lamps = &car.sceneObject().addComponent<game::CarLamps>();
        lamps->brakeLamps = std::make_shared<engine::Material>("Brake", engine::Color::white());
        lamps->reverseLamps = std::make_shared<engine::Material>("Reverse", engine::Color::white());
    });
    car.externalController = true;
    const auto state = [&] {
        return std::pair{lamps->brakeLamps->emission > 0, lamps->reverseLamps->emission > 0};
    };
    world.runFrames(2);
    EXPECT_EQ(state(), std::pair(false, false));
    EXPECT_EQ(lamps->brakeLamps->color(), lamps->brakeOff) << "dull red glass when off";

    car.gasInput = 1;
    world.runSeconds(2);
    EXPECT_EQ(state(), std::pair(false, false)) << "driving on";

    car.gasInput = 0;
    car.brakeInput = 1;
    world.runFrames(3);
    EXPECT_EQ(state(), std::pair(true, false)) << "braking";
    EXPECT_EQ(lamps->brakeLamps->color(), lamps->brakeOn);

    // Stopped and shifted into reverse, the brake pedal drives an automatic car backwards.
    world.runSeconds(4);
    while (car.currentGear > 0) {
        car.GearShiftDown();
        world.runSeconds(0.5);
    }
    car.GearShiftDown();
    world.runSeconds(0.5);
    ASSERT_EQ(car.direction, -1);
    world.runSeconds(0.5);
    EXPECT_TRUE(state().second) << "reversing";
    EXPECT_FALSE(state().first) << "backing up is not braking";

    car.brakeInput = 0;
    car.gasInput = 1;  // in reverse the gas pedal brakes
    world.runFrames(3);
    EXPECT_EQ(state(), std::pair(true, true));
}

}  // namespace
