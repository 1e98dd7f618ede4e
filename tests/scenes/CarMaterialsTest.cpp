// Each car draws with its own paint and glass, shared by every copy of that car in the process:
// the showroom's and each level's.
#include "scenes/CarMaterials.h"

#include <gtest/gtest.h>

#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CarAssembler.h"

namespace {

using engine::Color;

engine::Material& paintOf(const scenes::AssembledCar& car) {
    return *car.bodyRenderer->sharedMaterial();
}

engine::Material& glassOf(const scenes::AssembledCar& car) {
    return *car.glassRenderer->sharedMaterial();
}

TEST(CarMaterials, EachCarStartsInItsOwnColoursAndPaintingOneLeavesTheOthers) {
    engine::Runtime rt;
    const scenes::AssembledCar red = scenes::assembleRosterCar(0, {0, 0.5f, 0}, {});
    const scenes::AssembledCar yellow = scenes::assembleRosterCar(1, {5, 0.5f, 0}, {});
    EXPECT_EQ(paintOf(red).color(),
              scenes::readCarSummary(engine::contentPath(scenes::carFile(0))).color);
    EXPECT_EQ(glassOf(yellow).color(),
              scenes::readCarSummary(engine::contentPath(scenes::carFile(1))).glass);
    ASSERT_NE(&paintOf(red), &paintOf(yellow));
    ASSERT_NE(&glassOf(red), &glassOf(yellow));
    ASSERT_NE(&paintOf(red), &glassOf(red));

    const Color redPaint = paintOf(red).color(), redGlass = glassOf(red).color();
    paintOf(yellow).setColor(Color::blue());
    glassOf(yellow).setColor(Color::white());
    EXPECT_EQ(paintOf(red).color(), redPaint);
    EXPECT_EQ(glassOf(red).color(), redGlass);
}

// The garage paints its showroom copy; the level built afterwards in the same process shows the
// paint, and only a fresh process (here: a reset) brings the car's own colour back.
TEST(CarMaterials, ALaterCopyOfTheSameCarSharesThePaintedMaterials) {
    const Color painted{0.1f, 0.8f, 0.3f, 1};
    std::shared_ptr<engine::Material> showroomPaint, showroomGlass;
    {
        engine::Runtime garage;
        const scenes::AssembledCar showroom = scenes::assembleRosterCar(2, {}, {});
        showroomPaint = showroom.bodyRenderer->sharedMaterial();
        showroomGlass = showroom.glassRenderer->sharedMaterial();
        showroomPaint->setColor(painted);
    }
    {
        engine::Runtime level;
        // The same file named another way is the same car.
        const scenes::AssembledCar copy = scenes::assembleCar(
            engine::contentDirectory() / "cars" / ".." / "cars" / "car02.json", {}, {}, "Car2");
        EXPECT_EQ(copy.bodyRenderer->sharedMaterial(), showroomPaint);
        EXPECT_EQ(copy.glassRenderer->sharedMaterial(), showroomGlass);
        EXPECT_EQ(paintOf(copy).color(), painted);
    }
    scenes::CarMaterials::reset();
    engine::Runtime restarted;
    const scenes::AssembledCar fresh = scenes::assembleRosterCar(2, {}, {});
    EXPECT_NE(fresh.bodyRenderer->sharedMaterial(), showroomPaint);
    EXPECT_EQ(paintOf(fresh).color(),
              scenes::readCarSummary(engine::contentPath(scenes::carFile(2))).color);
}

}  // namespace
