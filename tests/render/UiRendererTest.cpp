// The shipped on-screen controls drawn by the GL UI renderer into an offscreen frame: panels in
// their colours, captions as text, canvas-group fading, partial fills, the steering wheel turned
// and the joystick handle where it is; then each look and the held state on widgets of its own. Set
// SIDESLIP_UI_SNAPSHOT=file.png to keep a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "UiOffscreenContext.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineGraph.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/vehicle/controls/Vexa_MobileButtons.h"
#include "game/vehicle/controls/Vexa_UIJoystick.h"
#include "game/vehicle/controls/Vexa_UISteeringWheelController.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "scenes/DriftPadScene.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::Vector2;
using testsupport::Rgba;

constexpr int width = 1280;  // px
constexpr int height = 720;  // px
constexpr float backdrop[3] = {0.2f, 0.3f, 0.4f};

int channel(float backdropValue, float value, float alpha) {
    return static_cast<int>(std::lround(255 * (backdropValue * (1 - alpha) + value * alpha)));
}

// `color` blended over the backdrop at `alpha`.
Rgba over(engine::Color color, float alpha) {
    return {channel(backdrop[0], color.r, alpha), channel(backdrop[1], color.g, alpha),
            channel(backdrop[2], color.b, alpha), 255};
}

void expectNear(Rgba actual, Rgba expected, const std::string& where) {
    constexpr int tolerance = 3;  // 0..255, blending rounds differently per driver
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

bool isDark(Rgba p) {
    return p.r < 70 && p.g < 70 && p.b < 80;
}

class UiRendererTest : public ::testing::Test {
protected:
    UiRendererTest() {
        engine::Screen::setSize(width, height);
        pad = scenes::assembleDriftPad();
        ui.runFrames(5);
    }
    void SetUp() override {
        if (!gl.unavailable().empty()) {
            GTEST_SKIP() << "UI drawing not tested, no GL: " << gl.unavailable();
        }
        renderer = std::make_unique<engine::UiRenderer>();
    }

    void drawFrame() {
        gl.clear(backdrop[0], backdrop[1], backdrop[2]);
        renderer->draw(rt, width, height);
    }

    engine::UiRect& rect(const char* name) {
        engine::SceneObject* o = rt.find(name);
        if (!o) throw std::runtime_error(std::string("no active object ") + name);
        return *o->getComponent<engine::UiRect>();
    }
    // A point of a control, as a fraction of its size from its centre.
    Rgba pixelAt(const char* name, Vector2 fraction) {
        const engine::UiRect& r = rect(name);
        const Vector2 p = r.localToScreen(r.localMin() + r.size * 0.5f +
                                          Vector2{r.size.x * fraction.x, r.size.y * fraction.y});
        return gl.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Near-white pixels (caption text) in a box of `half` px around a control's centre.
    int whitePixelsAround(const char* name, Vector2 offset, Vector2 half) {
        const Vector2 c = rect(name).screenCentre() + offset;
        int count = 0;
        for (int y = static_cast<int>(c.y - half.y); y <= static_cast<int>(c.y + half.y); ++y) {
            for (int x = static_cast<int>(c.x - half.x); x <= static_cast<int>(c.x + half.x); ++x) {
                const Rgba p = gl.pixel(x, y);
                if (p.r > 215 && p.g > 215 && p.b > 215) ++count;
            }
        }
        return count;
    }
    // Controls the default scheme hides are reached through the panel.
    game::Vexa_MobileButtons& panel() { return *rt.findObjectOfType<game::Vexa_MobileButtons>(); }
    engine::Image& image(const char* name) { return *rect(name).getComponent<engine::Image>(); }

    engine::Runtime rt;
    engine::UiTestInput ui{rt};
    scenes::DriftPad pad;
    testsupport::UiOffscreenContext gl{width, height};
    std::unique_ptr<engine::UiRenderer> renderer;
};

// Above the middle, clear of the caption.
constexpr Vector2 body{0, 0.35f};

TEST_F(UiRendererTest, PanelsDrawInTheirOwnColourOverTheFrame) {
    drawFrame();
    if (const char* file = std::getenv("SIDESLIP_UI_SNAPSHOT")) {
        std::string error;
        EXPECT_TRUE(gl.savePng(file, error)) << error;
    }
    for (const char* name : {"GasButton", "BrakeButton", "HandbrakeButton", "CameraButton"}) {
        const engine::Color c = image(name).color;
        expectNear(pixelAt(name, body), over(c, c.a), name);
    }
    // The boost button's place: hidden, so nothing is drawn there.
    expectNear(gl.pixel(width - 270, 260), over({}, 0), "hidden boost button");
}

TEST_F(UiRendererTest, CaptionsDrawAsTextInsideTheirControl) {
    drawFrame();
    for (const char* name : {"GasButton", "BrakeButton", "LeftButton", "CameraButton"}) {
        EXPECT_GT(whitePixelsAround(name, {0, 0}, {40, 10}), 25) << name << " caption";
    }
    // The gas button's body above its caption has no text.
    const float quarter = rect("GasButton").screenSize().y * 0.3f;
    EXPECT_EQ(whitePixelsAround("GasButton", {0, quarter}, {40, 10}), 0);
}

TEST_F(UiRendererTest, CanvasGroupAlphaFadesEveryControl) {
    auto* fade = rt.find("MobileControls")->getComponent<engine::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    const engine::Color gas = image("GasButton").color;
    for (float alpha : {1.0f, 0.5f, 0.0f}) {
        fade->alpha = alpha;
        drawFrame();
        const std::string where = "group alpha " + std::to_string(alpha);
        expectNear(pixelAt("GasButton", body), over(gas, gas.a * alpha), where);
        if (alpha == 0) {
            EXPECT_EQ(whitePixelsAround("GasButton", {0, 0}, {40, 10}), 0) << where;
        }
    }
}

TEST_F(UiRendererTest, FillAmountCutsTheImageFromTheRight) {
    engine::Image& gas = image("GasButton");
    gas.fillAmount = 0.5f;
    drawFrame();
    expectNear(pixelAt("GasButton", {-0.25f, 0.35f}), over(gas.color, gas.color.a), "filled half");
    expectNear(pixelAt("GasButton", {0.25f, 0.35f}), over({}, 0), "empty half");
}

TEST_F(UiRendererTest, SteeringWheelMarkTurnsWithTheWheel) {
    panel().steeringWheel->sceneObject().setActive(true);
    engine::UiRect& wheel = rect("SteeringWheel");
    const Vector2 top{0, 0.44f};  // on the ring, where the mark sits unturned

    drawFrame();
    EXPECT_TRUE(isDark(pixelAt("SteeringWheel", top)));
    wheel.rotation = 90;
    drawFrame();
    // The rect's own frame turns with it, so look in screen terms: a quarter turn
    // anticlockwise takes the mark from the top to the left.
    const Vector2 centre = wheel.screenCentre();
    const float r = wheel.screenSize().x;
    const Rgba nowTop =
        gl.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y + r * 0.44f));
    const Rgba nowLeft =
        gl.pixel(static_cast<int>(centre.x - r * 0.44f), static_cast<int>(centre.y));
    EXPECT_FALSE(isDark(nowTop));
    EXPECT_TRUE(isDark(nowLeft));
}

TEST_F(UiRendererTest, JoystickHandleDrawsWhereItIs) {
    panel().joystick->sceneObject().setActive(true);
    rect("JoystickHandle").anchoredPosition = {60, 0};
    drawFrame();
    const Vector2 handle = rect("JoystickHandle").screenCentre();
    const Vector2 base = rect("Joystick").screenCentre() - Vector2{60, 0};
    const Rgba onHandle = gl.pixel(static_cast<int>(handle.x), static_cast<int>(handle.y));
    const Rgba onBase = gl.pixel(static_cast<int>(base.x), static_cast<int>(base.y));
    EXPECT_GT(onHandle.r, onBase.r + 60);
    EXPECT_GT(onBase.r, channel(backdrop[0], 0, 0));  // the base itself is drawn too
}

}  // namespace

namespace {

// Images built in code, one per look, so each is drawn from its look field alone.
class UiLooks : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.unavailable().empty())
            GTEST_SKIP() << "UI drawing not tested, no GL: " << gl.unavailable();
        renderer = std::make_unique<engine::UiRenderer>();
    }
    engine::Image& add(const std::string& name, Vector2 centre, engine::ImageLook look) {
        engine::Image& image = *scene.image(name, centre, {200, 200}).getComponent<engine::Image>();
        image.color = paint;
        image.look = look;
        return image;
    }
    void drawFrame() {
        gl.clear(backdrop[0], backdrop[1], backdrop[2]);
        renderer->draw(scene.rt, width, height);
    }
    // The pixel at an offset (canvas units = px here) from a widget's centre.
    Rgba at(const std::string& name, Vector2 offset) {
        const Vector2 p = scene.ui.centreOf(name) + offset;
        return gl.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    const engine::Color paint{0.9f, 0.8f, 0.2f, 1};
    testing_support::UiScene scene;
    testsupport::UiOffscreenContext gl{width, height};
    std::unique_ptr<engine::UiRenderer> renderer;
};

TEST_F(UiLooks, EachShapeIsDrawnFromTheLookField) {
    using engine::ImageIcon;
    using engine::ImageShape;
    add("Rounded", {150, 150}, {ImageShape::Rounded, ImageIcon::None});
    add("Rect", {400, 150}, {ImageShape::Rect, ImageIcon::None});
    add("Circle", {650, 150}, {ImageShape::Circle, ImageIcon::None});
    add("Ring", {900, 150}, {ImageShape::Ring, ImageIcon::None});
    add("Knob", {1150, 150}, {ImageShape::Knob, ImageIcon::None});
    // A name that once chose a drawing: the look alone decides now.
    add("JoystickWheelLeft", {150, 450}, {});
    drawFrame();

    const Rgba solid = over(paint, 1);
    const Rgba none = over({}, 0);
    const Vector2 corner{98, 98};  // inside the rect, beyond any rounding
    const Vector2 rim{96, 0};      // on a circle's edge band
    struct Probe {
        const char* widget;
        Vector2 offset;
        Rgba expected;
    };
    for (const Probe& p :
         {Probe{"Rounded", {}, solid}, Probe{"Rounded", corner, none}, Probe{"Rect", corner, solid},
          Probe{"Circle", {}, solid}, Probe{"Circle", corner, none}, Probe{"Ring", rim, solid},
          Probe{"Ring", {}, over(paint, 0.4f)}, Probe{"Ring", corner, none},
          Probe{"Knob", {}, solid}, Probe{"Knob", corner, none},
          Probe{"JoystickWheelLeft", {}, solid}, Probe{"JoystickWheelLeft", {0, 88}, solid}}) {
        expectNear(at(p.widget, p.offset), p.expected,
                   std::string(p.widget) + " at " + std::to_string(p.offset.x) + ", " +
                       std::to_string(p.offset.y));
    }
    EXPECT_LT(at("Knob", {95, 0}).r, solid.r - 100) << "the knob's dark rim";
}

TEST_F(UiLooks, AnArrowIconPointsTheWayItsLookSays) {
    using engine::ImageIcon;
    using engine::ImageShape;
    add("Left", {300, 360}, {ImageShape::Rounded, ImageIcon::ArrowLeft});
    add("Right", {600, 360}, {ImageShape::Rounded, ImageIcon::ArrowRight});
    add("Up", {900, 360}, {ImageShape::Rounded, ImageIcon::ArrowUp});
    drawFrame();
    // The head is wide where the shaft behind it is narrow: 16 px along, 14 px aside.
    EXPECT_TRUE(isDark(at("Left", {-16, 14})));
    EXPECT_FALSE(isDark(at("Left", {16, 14})));
    EXPECT_TRUE(isDark(at("Right", {16, 14})));
    EXPECT_FALSE(isDark(at("Right", {-16, 14})));
    EXPECT_TRUE(isDark(at("Up", {14, 16})));
    EXPECT_FALSE(isDark(at("Up", {14, -16})));
}

TEST_F(UiLooks, AHeldButtonDrawsDarkerUntilItIsLetGo) {
    add("Pedal", {640, 360}, {}).sceneObject().addComponent<engine::Button>();
    const auto brightness = [](Rgba p) { return p.r + p.g + p.b; };
    drawFrame();
    const int idle = brightness(at("Pedal", {}));
    scene.ui.press("Pedal");
    drawFrame();
    const int held = brightness(at("Pedal", {}));
    scene.ui.release();
    drawFrame();
    EXPECT_LT(held, idle * 0.7) << "held " << held << ", idle " << idle;
    EXPECT_EQ(brightness(at("Pedal", {})), idle);
}

}  // namespace

namespace {

// A line graph built in code: its backdrop, a shaded span and a line scaled to its own range.
class LineGraphDrawing : public UiLooks {};

TEST_F(LineGraphDrawing, DrawsEachLineInItsOwnRangeOverTheShadedSpans) {
    engine::SceneObject& o = scene.placed("Graph", {640, 360}, {400, 200}, nullptr);
    auto& graph = o.addComponent<engine::LineGraph>();
    graph.color = {0.1f, 0.1f, 0.1f, 1};
    graph.lineWidth = 4;
    graph.spans = {{0, 2}};
    // 0 .. 10 both ways: the diagonal crosses the centre. A second line of another unit, 0 ..
    // 1000 flat at its top, draws along the top edge.
    graph.lines = {{{1, 0, 0, 1}, {{{0, 0}, {10, 10}}}}, {{0, 0, 1, 1}, {{{0, 1000}, {10, 1000}}}}};
    drawFrame();
    const Rgba centre = at("Graph", {});
    EXPECT_GT(centre.r, 200) << "the red line through the centre";
    EXPECT_LT(centre.b, 60);
    EXPECT_GT(at("Graph", {0, 96}).b, 150) << "the blue line at the top, inside the margin";
    const Rgba plain = at("Graph", {100, -60});
    const Rgba shaded = at("Graph", {-160, -60});
    EXPECT_LT(plain.r, 40) << "the backdrop";
    EXPECT_GT(shaded.r, plain.r + 30) << "the span 0 .. 2 is shaded";
}

}  // namespace
