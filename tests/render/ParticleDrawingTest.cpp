// Particles drawn by the GL renderer over the scene: a smoke puff shows as a soft round spot
// facing the camera (full in the middle, gone before the corners of its square), and a spark
// adds light to what is behind it.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/render/TopDownView.h"

namespace {

using engine::Vector3;

class ParticleDrawing : public test::TopDownView {
protected:
    void build() override {
        ground(engine::Color(0.3f, 0.3f, 0.3f, 1));
        smoke = &engine::SceneObject::create("Smoke").addComponent<engine::ParticleSystem>();
        sparks = &engine::SceneObject::create("Sparks").addComponent<engine::ParticleSystem>();
        for (engine::ParticleSystem* p : {smoke, sparks}) {
            p->lifetime = 100;
            p->lifetimeSpread = 0;
            p->fadeIn = 0;
            p->startSize = p->endSize = 4;  // m
        }
        smoke->startColor = smoke->endColor = engine::Color(1, 1, 1, 1);
        sparks->startColor = sparks->endColor = engine::Color(0.5f, 0.3f, 0, 1);
        sparks->blend = engine::ParticleSystem::Blend::Additive;
    }

    engine::ParticleSystem* smoke = nullptr;
    engine::ParticleSystem* sparks = nullptr;
};

TEST_F(ParticleDrawing, SmokeIsASoftRoundPuffAndSparksAddLight) {
    draw();
    const auto ground = pixelAt(-6, 0);
    smoke->emit(1, {-6, 1, 0}, Vector3::zero());
    sparks->emit(1, {6, 1, 0}, Vector3::zero());
    draw();
    const auto puff = pixelAt(-6, 0);
    EXPECT_GT(puff[0], ground[0] + 100) << "white smoke over the dark ground";
    EXPECT_GT(pixelAt(-6, 1.2f)[0], ground[0] + 10) << "still some smoke off its middle";
    EXPECT_LT(pixelAt(-6, 1.2f)[0], puff[0] - 10) << "fading towards its rim";
    // The square's corner lies outside the round puff.
    EXPECT_NEAR(pixelAt(-6 + 1.8f, 1.8f)[0], ground[0], 3);

    const auto spark = pixelAt(6, 0), beside = pixelAt(6, 4);
    EXPECT_NEAR(spark[0], beside[0] + 127, 12) << "added on top of the ground";
    EXPECT_NEAR(spark[2], beside[2], 3) << "no blue to add";
}

}  // namespace
