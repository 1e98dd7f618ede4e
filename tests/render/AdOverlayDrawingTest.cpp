// The ad widgets drawn by the GL UI renderer over the drift pad's controls: the banner as a
// strip in its colour at the top centre, and a full-screen ad covering everything below it
// with its close control on top. Set SIDESLIP_AD_SNAPSHOT=file.png to keep the ad's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "UiOffscreenContext.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "scenes/DriftPadScene.h"

namespace {

using testsupport::Rgba;

constexpr int width = 1280;  // px
constexpr int height = 720;  // px
const std::string unit = "0123456789abcdef";

// Scales the expected 0 … 1 channels to 0 … 255 before comparing: 0.2 becomes 51, so 48 … 54
// passes. Alpha is not compared.
void expectColour(Rgba actual, engine::Color expected, const std::string& where) {
    constexpr int tolerance = 3;  // 0..255
    EXPECT_NEAR(actual.r, std::lround(expected.r * 255), tolerance) << where;
    EXPECT_NEAR(actual.g, std::lround(expected.g * 255), tolerance) << where;
    EXPECT_NEAR(actual.b, std::lround(expected.b * 255), tolerance) << where;
}

class AdDrawing : public ::testing::Test {
protected:
    AdDrawing() {
        engine::Screen::setSize(width, height);
        engine::Services::install(rt, {}, engine::Services::defaultSeed, std::nullopt);
        pad = scenes::assembleDriftPad();
        rt.runFrames(5);
    }
    void SetUp() override {
        // The skip has to happen in SetUp, where GoogleTest then leaves out the test body; it also
        // returns before a renderer is made without a GL context.
        if (!gl.unavailable().empty()) GTEST_SKIP() << "ads not drawn, no GL: " << gl.unavailable();
        renderer = std::make_unique<engine::UiRenderer>();
    }
    void draw() {
        // Pixels that no widget covers keep this colour, which the test expects beside the banner.
        gl.clear(0.2f, 0.3f, 0.4f);
        renderer->draw(rt, width, height);
    }
    Rgba centreOf(const char* name) {
        const engine::Vector2 c = rt.find(name)->getComponent<engine::UiRect>()->screenCentre();
        return gl.pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    engine::Color colourOf(const char* name) {
        return rt.find(name)->getComponent<engine::Image>()->color;
    }

    // Members are destroyed in reverse order, so the renderer goes while the GL context still
    // exists, and the runtime goes last.
    engine::Runtime rt;
    scenes::DriftPad pad;
    testsupport::UiOffscreenContext gl{width, height};
    std::unique_ptr<engine::UiRenderer> renderer;
};

TEST_F(AdDrawing, TheBannerIsAStripAtTheTopCentreAndAFullScreenAdCoversTheGame) {
    engine::MediationService& m = engine::Services::mediation();
    m.createBanner(unit, engine::BannerPosition::TopCenter);
    m.setBannerBackgroundColor(unit, engine::Color(0, 0, 0, 1));
    m.showBanner(unit);
    m.initializeSdk();
    // Frames must pass between a request and its effect; the readiness assertion further down
    // confirms that the waits were long enough for the interstitial.
    rt.runFrames(40);
    m.loadInterstitial(unit);
    rt.runFrames(70);
    draw();
    // Rows count up from the bottom, so height - 8 is 712, just under the top edge.
    expectColour(gl.pixel(width / 2, height - 8), {0, 0, 0}, "banner, top centre");
    expectColour(gl.pixel(width / 2 - 400, height - 8), {0.2f, 0.3f, 0.4f}, "beside the banner");
    // Sampled while the interstitial is loaded but not yet shown, as the reference for the change
    // the ad must make.
    const Rgba gasBefore = centreOf("GasButton");

    ASSERT_TRUE(m.isInterstitialReady(unit));
    m.showInterstitial(unit);
    rt.runFrames(1);
    draw();
    if (const char* file = std::getenv("SIDESLIP_AD_SNAPSHOT")) {
        std::string error;
        EXPECT_TRUE(gl.savePng(file, error)) << error;
    }
    // Read from the live widget, so the expected colour follows the overlay's own setting.
    const engine::Color backdrop = colourOf("AdBackdrop");
    const Rgba gasAfter = centreOf("GasButton");
    // Guards the next check: had the button already been drawn in the backdrop's colour, that
    // check would pass without any ad on top.
    EXPECT_GT(std::abs(gasAfter.r - gasBefore.r) + std::abs(gasAfter.b - gasBefore.b), 30);
    expectColour(gasAfter, backdrop, "gas button under the ad");
    expectColour(gl.pixel(width / 2, height - 8), backdrop, "banner under the ad");
    expectColour(gl.pixel(20, 20), backdrop, "corner");
    // The point is (1126, 688), measured from the right and top edges.
    const Rgba close = gl.pixel(width - 24 - 130, height - 24 - 8);  // inside, clear of the text
    expectColour(close, colourOf("AdCloseButton"), "close control");
}

}  // namespace
