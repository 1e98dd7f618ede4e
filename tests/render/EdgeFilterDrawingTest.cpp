// The edge filter at High: a dark box's slanted edge on a light ground, which without it steps
// from ground to box in one pixel, shows blended pixels along it; flat areas keep their colour.
#include <gtest/gtest.h>

#include "tests/render/TopDownView.h"

namespace {

struct Counts {
    int blended = 0;  // pixels between the box's and the ground's brightness
    int flat = 0;     // pixels of the open ground still exactly its colour
};

class EdgeFilterDrawing : public test::TopDownView {
protected:
    void build() override {
        ground(engine::Color(0.9f, 0.9f, 0.9f, 1));
        engine::SceneObject& box = engine::SceneObject::create("Box");
        box.transform().setRotation(engine::Quaternion::euler(0, 20, 0));
        scenes::ProceduralMeshes::attach(
            box, scenes::ProceduralMeshes::box({6, 0.2f, 6}, {0, 0.1f, 0}, "Box"),
            std::make_shared<engine::Material>("Box", engine::Color(0.05f, 0.05f, 0.05f, 1)));
    }

    Counts count(int level) {
        const engine::GlRenderer::Image& image = draw(level);
        const int ground = brightnessAt(-8, -8), box = brightnessAt(0, 0);
        Counts counts;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const int b = image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
            if (b > box + 60 && b < ground - 60) ++counts.blended;
            if (b == ground) ++counts.flat;
        }
        return counts;
    }
};

TEST_F(EdgeFilterDrawing, HighBlendsASlantedEdgeAndKeepsFlatGround) {
    const Counts medium = count(1);
    const Counts high = count(2);
    EXPECT_LT(medium.blended, 40) << "without the filter the edge steps";
    EXPECT_GT(high.blended, medium.blended + 400) << "blended pixels along the box's four edges";
    EXPECT_GT(high.flat, medium.flat * 9 / 10) << "the open ground keeps its colour";
}

}  // namespace
