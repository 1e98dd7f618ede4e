// What a player hears of the scripted drift: the mixer's output rendered to a WAV file without a
// sound device, read back and measured.
#include <gtest/gtest.h>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/sound/Vexa_CarSounds.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"
#include "scenes/ScriptedDrift.h"
#include "tests/support/SoundMeasure.h"
#include "tests/support/TempDirectory.h"

namespace {

constexpr double skidBandLow = 800, skidBandHigh = 4000;  // Hz: tyre hiss, above engine and wind

TEST(DriftSound, TheWavOfADriftHasTyreNoiseThroughTheSlideAndNotBeforeIt) {
    engine::Runtime rt;
    engine::AudioCapture capture(rt.service<engine::AudioSystem>());
    game::Vexa_CarSounds::registerSynthSounds(capture.feed());
    // In seconds of captured sound, so they can later pick stretches of the WAV directly; -1 means
    // not seen yet.
    double flick = -1, slideStart = -1, slideEnd = -1;
    const scenes::ScriptedDriftReport report =
        scenes::runScriptedDrift({}, 60, [&](const scenes::DriftPad& pad) {
            capture.afterFrame(1.0 / 60);
            const double now = capture.seconds();
            const game::Vexa_CarControllerV3& car = *pad.car.controller;
            // Latched in the first frame with the handbrake more than half on; slip before that
            // frame is not counted as the slide.
            if (flick < 0 && car.handbrakeInput > 0.5f) flick = now;
            engine::WheelHit hit;
            car.RearRightWheelCollider->wheelCollider().getGroundHit(hit);
            if (flick >= 0 && std::fabs(hit.sidewaysSlip) > 0.25f) {
                // The start is set once, while the end moves on with every slipping frame, so a
                // brief dip below 0.25 does not end the slide.
                if (slideStart < 0) slideStart = now;
                slideEnd = now;
            }
        });
    ASSERT_TRUE(report.reachedEntrySpeed);
    // Without a slide both times are still -1 and their difference is 0, so the test stops here,
    // before negative times reach bandRms.
    ASSERT_GT(slideEnd - slideStart, 2.0) << report.toJson();

    test::TempDirectory dir;
    const auto file = dir.path() / "drift.wav";
    std::string error;
    ASSERT_TRUE(capture.writeWav(file, error)) << error;
    const auto wav = engine::WavFile::read(file, error);
    ASSERT_TRUE(wav) << error;
    ASSERT_EQ(wav->channels, 2);
    const test::SoundMeasure sound(wav->samples, wav->sampleRate);
    EXPECT_NEAR(sound.seconds(), report.runSeconds, 0.05);

    // The half second before the handbrake is the baseline; the slide is measured from 0.3 s in,
    // past its onset.
    const double before = sound.bandRms(flick - 0.5, flick, skidBandLow, skidBandHigh);
    const double during = sound.bandRms(slideStart + 0.3, slideEnd, skidBandLow, skidBandHigh);
    EXPECT_GE(during, 3 * before) << "skid band RMS " << during << " in the slide, " << before
                                  << " before it";
    // The ratio alone would pass on near silence: with 0 before, any level is enough.
    EXPECT_GT(during, 0.02);
}

}  // namespace
