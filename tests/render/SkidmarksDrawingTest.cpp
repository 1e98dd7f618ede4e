// Skid marks drawn by the GL renderer as they are laid, frame after frame: the strip shows where
// its sections are, the part added in a later frame shows too, and the frame written quad by
// quad looks exactly like the same ring rebuilt whole.
#include <gtest/gtest.h>

#include "game/vehicle/wheels/Vexa_Skidmarks.h"
#include "tests/render/TopDownView.h"

namespace {

class SkidmarksDrawing : public test::TopDownView {
protected:
    void build() override {
        ground(engine::Color(0.8f, 0.8f, 0.8f, 1));
        marks = &game::Vexa_Skidmarks::createManager();
        marks->markWidth = 1.0f;  // m: some pixels wide from this height
    }

    // Lays a strip along z = 0 from x0 to x1, a section every half metre.
    void lay(float x0, float x1) {
        for (float x = x0; x <= x1 + 1e-3f; x += 0.5f)
            last = marks->AddSkidMark({x, 0, 0}, {0, 1, 0}, 0.9f, last);
    }

    game::Vexa_Skidmarks* marks = nullptr;
    int last = -1;
};

TEST_F(SkidmarksDrawing, TheStripShowsAsItIsLaidAndMatchesTheRingRebuiltWhole) {
    draw();
    const int ground = brightnessAt(-4, 0);
    ASSERT_GT(ground, 300) << "the ground should be light";

    // Marks are translucent dark rubber: the road shows through them, darkened.
    const auto marked = [&](int brightness) {
        return brightness < ground * 6 / 10 && brightness > ground / 5;
    };
    lay(-8, 0);
    draw();
    EXPECT_PRED1(marked, brightnessAt(-4, 0)) << "the strip laid so far";
    EXPECT_GT(brightnessAt(4, 0), ground - 30) << "nothing laid there yet";
    EXPECT_GT(brightnessAt(-4, 3), ground - 30) << "beside the strip";

    // The next frames add to the strip; only their quads are written and uploaded.
    for (float x = 0; x < 8; x += 2) {
        lay(x + 0.5f, x + 2);
        runtime->frame(1.0 / 60);
    }
    const engine::GlRenderer::Image later = draw();
    EXPECT_PRED1(marked, brightnessAt(-4, 0));
    EXPECT_PRED1(marked, brightnessAt(4, 0)) << "the part added later";

    marks->rebuildMesh();
    EXPECT_EQ(later.rgba, draw().rgba);
}

}  // namespace
