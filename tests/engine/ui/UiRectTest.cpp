/*
 * Checks how anchors, pivots, rotation and the canvas scale turn a rectangle's layout units into
 * screen pixels, and back again for hit tests and for placing by pixel. The canvas derives its
 * scale from the screen size, and each rectangle builds on its parent's, so a turn or scale higher
 * up reaches its children. Expected positions are worked out by hand from the screen size that
 * each test sets or starts with.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/ui/UiScene.h"

using engine::SceneObject;
using engine::Screen;
using engine::UiRect;
using engine::Vector2;

namespace {

// Rotation and scaling in floats are rarely exact, so a thousandth of a unit is allowed on each
// axis.
void expectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(CanvasScale, FitsTheReferenceAreaIntoAnyScreen) {
    struct Case {
        int width, height;
        float scale;
        Vector2 size;  // canvas units the screen spans
    };
    // The scale is the smaller of width / 1280 and height / 720. For 2400 × 1080 that is
    // min(1.875, 1.5) = 1.5, and the screen spans 2400 / 1.5 = 1600 by 720 units.
    const Case cases[] = {
        {1280, 720, 1.0f, {1280, 720}},   {1920, 1080, 1.5f, {1280, 720}},
        {640, 360, 0.5f, {1280, 720}},    {2560, 720, 1.0f, {2560, 720}},  // wide: height rules
        {1280, 1440, 1.0f, {1280, 1440}},                                  // tall: width rules
        {2400, 1080, 1.5f, {1600, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        testing_support::UiScene scene;
        // The scene already exists, so the canvas has to follow a later change of size.
        ASSERT_TRUE(Screen::setSize(c.width, c.height));
        EXPECT_FLOAT_EQ(scene.canvas.scale(), c.scale);
        expectNear(scene.canvas.size(), c.size);
    }
}

TEST(UiRectLayout, AnchorsToTheParentAndScalesToPixels) {
    testing_support::UiScene scene;
    Screen::setSize(1920, 1080);
    // Pinned to the top right corner, 100 × 50 in from it, pivot at its own top right.
    SceneObject& panel = scene.image("Panel", {}, {400, 200});
    auto& rect = *panel.getComponent<UiRect>();
    rect.anchor = {1, 1};
    rect.pivot = {1, 1};
    rect.anchoredPosition = {-100, -50};
    expectNear(rect.screenPosition(), {1920 - 150, 1080 - 75});
    expectNear(rect.screenSize(), {600, 300});
    // The pivot is the top right corner, so the centre lies half the size, (300, 150), back from
    // it.
    expectNear(rect.screenCentre(), {1920 - 150 - 300, 1080 - 75 - 150});
    const auto corners = rect.screenCorners();
    expectNear(corners[0], {1170, 705});   // bottom left
    expectNear(corners[2], {1770, 1005});  // top right

    // A child anchored at its parent's bottom left corner.
    SceneObject& child = scene.image("Child", {10, 20}, {20, 20}, &panel);
    expectNear(child.getComponent<UiRect>()->screenPosition(), {1170 + 15, 705 + 30});
}

TEST(UiRectLayout, PositiveRotationTurnsAnticlockwiseAndCarriesChildren) {
    testing_support::UiScene scene;
    SceneObject& wheel = scene.image("Wheel", {640, 360}, {200, 20});  // long and flat
    auto& rect = *wheel.getComponent<UiRect>();
    SceneObject& mark = scene.image("Mark", {0, 0}, {10, 10}, &wheel);
    auto& markRect = *mark.getComponent<UiRect>();
    // The wheel is 200 long, so the mark sits 100 from its centre: at (740, 360) when flat and
    // (640, 460) after the quarter turn.
    markRect.anchor = {1, 0.5f};  // the wheel's right end

    EXPECT_TRUE(rect.containsScreenPoint({730, 360}));
    EXPECT_FALSE(rect.containsScreenPoint({640, 450}));
    expectNear(markRect.screenPosition(), {740, 360});

    rect.rotation = 90;  // standing up now, its right end on top
    EXPECT_FALSE(rect.containsScreenPoint({730, 360}));
    EXPECT_TRUE(rect.containsScreenPoint({640, 450}));
    expectNear(markRect.screenPosition(), {640, 460});
    EXPECT_FLOAT_EQ(markRect.screenRotation(), 90);
    // Local axes turn with the wheel, so a point 90 above the centre lies 90 along its length.
    expectNear(rect.screenToLocal({640, 450}), {90, 0});
}

TEST(UiRectLayout, SetScreenPositionPutsThePivotOnThePixelUnderATurnedScaledParent) {
    testing_support::UiScene scene;
    Screen::setSize(1920, 1080);
    SceneObject& parent = scene.image("Parent", {300, 200}, {50, 80});
    parent.getComponent<UiRect>()->rotation = 30;
    auto& rect = *scene.image("Handle", {5, 5}, {10, 10}, &parent).getComponent<UiRect>();
    // An off-centre pivot tells placing the pivot apart from placing the centre.
    rect.pivot = {0.2f, 0.7f};
    rect.setScreenPosition({1000, 600});
    expectNear(rect.screenPosition(), {1000, 600});
}

TEST(UiRectLayout, WithoutACanvasItLaysOutAgainstTheScreenAndIsNeverHit) {
    engine::Runtime rt;
    SceneObject& loose = SceneObject::create("Loose");
    auto& rect = loose.addComponent<UiRect>();
    rect.anchor = {0.5f, 0.5f};
    // The image supplies a graphic at the tested point, so the null raycast result comes from the
    // lack of a canvas.
    loose.addComponent<engine::Image>();
    EXPECT_EQ(rect.canvas(), nullptr);
    expectNear(rect.screenPosition(), {640, 360});
    EXPECT_EQ(rt.service<engine::EventSystem>().raycast({640, 360}), nullptr);
}

}  // namespace
