/*
 * Tests how the vehicle settings are read from JSON and how the shared instance behaves. load
 * reads one given file and throws a ContentError for a bad one. Instance reads the asset under the
 * content directory and, on failure, returns null and logs an error, where requireInstance throws.
 * A loaded object and a failed load are both kept until resetInstance, so a file changed after the
 * first read goes unnoticed until then.
 */
#include "game/vehicle/settings/Vexa_Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

using game::Vexa_Settings;

namespace {

// Gives each test a directory of its own and an empty log, so that error counts belong to that
// test alone. write makes a loose file for load, while shipAsset puts one where Instance looks.
struct VexaSettings : ::testing::Test {
    test::TempDirectory dir;

    void SetUp() override { engine::Log::clear(); }
    std::filesystem::path write(const std::string& text) {
        const auto path = dir.path() / "settings.json";
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the path is returned. Truncating lets one test write many cases to
        // the same path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // Makes the temporary directory the content directory, holding this settings asset.
    void shipAsset(const std::string& text) {
        // The content directory has to be switched before resourcePath is asked, because the
        // asset's path is resolved against it.
        engine::setContentDirectory(dir.path());
        const auto path = engine::resourcePath(Vexa_Settings::resourcePath);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(VexaSettings, ShippedAssetIsATouchScreenDriftSetUp) {
    // Nothing is written first, so this reads the asset that ships with the game.
    Vexa_Settings* settings = Vexa_Settings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->behaviorType, Vexa_Settings::BehaviorType::Drift);
    EXPECT_EQ(settings->controllerType, Vexa_Settings::ControllerType::Mobile);
    EXPECT_EQ(settings->mobileController, Vexa_Settings::MobileController::TouchScreen);
    EXPECT_TRUE(settings->overrideFixedTimeStep);
    // Compared exactly: the number read from JSON must become the same float as the literal.
    EXPECT_EQ(settings->fixedTimeStep, 0.02f);
    // Everything else as a fresh settings object has it.
    const Vexa_Settings fresh;
    EXPECT_EQ(settings->maxAngularVelocity, fresh.maxAngularVelocity);
    EXPECT_EQ(settings->handbrakeKB, 32);
    EXPECT_EQ(settings->shiftGearUp, 304);
    EXPECT_EQ(settings->lookBackKB, 'b');
    EXPECT_EQ(settings->UIButtonSensitivity, fresh.UIButtonSensitivity);
    EXPECT_EQ(settings->UIButtonGravity, fresh.UIButtonGravity);
    EXPECT_EQ(settings->gyroSensitivity, fresh.gyroSensitivity);
    EXPECT_EQ(settings->maxGearShiftingSoundVolume, fresh.maxGearShiftingSoundVolume);
    EXPECT_FALSE(settings->skidmarksManager);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

TEST_F(VexaSettings, InstanceLoadsOnceAndKeepsRunTimeChanges) {
    shipAsset(R"({"mobileController": "Gyro"})");
    Vexa_Settings* first = Vexa_Settings::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mobileController, Vexa_Settings::MobileController::Gyro);

    // SteeringWheel is in neither file, so finding it again below proves that the second asset was
    // not read and the object was not rebuilt.
    first->mobileController = Vexa_Settings::MobileController::SteeringWheel;
    shipAsset(R"({"mobileController": "Joystick"})");
    EXPECT_EQ(Vexa_Settings::Instance(), first);
    EXPECT_EQ(Vexa_Settings::Instance()->mobileController,
              Vexa_Settings::MobileController::SteeringWheel);

    // A car's cached handle notices when the asset is gone.
    const engine::Ref<Vexa_Settings> cached = first;
    // The object behind first is gone after this, so that pointer must not be used any more. The
    // next Instance call reads the second file.
    Vexa_Settings::resetInstance();
    EXPECT_FALSE(cached);
    EXPECT_EQ(Vexa_Settings::Instance()->mobileController,
              Vexa_Settings::MobileController::Joystick);
}

TEST_F(VexaSettings, LeftOutFieldsKeepTheirDefaultsAndEnumerationsTakeNumbers) {
    // Enumerations are accepted in both forms: the number 3 becomes Drift, and the name MPH is
    // taken as written.
    const auto settings = Vexa_Settings::load(
        write(R"({"behaviorType": 3, "units": "MPH", "crashClips": ["crash1", "crash2"],
                  "skidmarksManager": "Skidmarks", "fixedTimeStep": 0.01})"));
    EXPECT_EQ(settings->behaviorType, Vexa_Settings::BehaviorType::Drift);
    EXPECT_EQ(settings->units, Vexa_Settings::Units::MPH);
    EXPECT_EQ(settings->crashClips, (std::vector<std::string>{"crash1", "crash2"}));
    EXPECT_EQ(settings->skidmarksManager.name, "Skidmarks");
    EXPECT_EQ(settings->fixedTimeStep, 0.01f);
    // Not in the file, so these are defaults. The default controller is Keyboard, although the
    // shipped asset asks for Mobile.
    EXPECT_EQ(settings->controllerType, Vexa_Settings::ControllerType::Keyboard);
    EXPECT_EQ(settings->verticalInput, "Vertical");
    EXPECT_EQ(settings->startEngineKB, 105);
}

TEST_F(VexaSettings, BadFilesAreRefusedNamingTheValue) {
    // The pointer must match in full, but expected is only a fragment looked for in the error's
    // own text, so the wording around it may change.
    struct Case {
        const char* text;
        const char* pointer;
        const char* expected;
    };
    // Field names are matched with their case, so fixedTimestep is an unknown field. A root that
    // is not an object has the empty pointer, and text that breaks off after a colon still names
    // the field being read. Enumeration numbers stop at the last value: with 0..3 allowed, 4 is
    // the first one refused.
    const Case cases[] = {
        // A step of 1e-6 s ran a million steps a second; 1e-12 overflowed the step count.
        {R"({"fixedTimeStep": 0})", "/fixedTimeStep", "a number from 0.001 to 0.1"},
        {R"({"fixedTimeStep": 1e-6})", "/fixedTimeStep", "a number from 0.001 to 0.1"},
        {R"({"fixedTimeStep": 1e-12})", "/fixedTimeStep", "a number from 0.001 to 0.1"},
        {R"({"fixedTimeStep": 0.5})", "/fixedTimeStep", "a number from 0.001 to 0.1"},
        {R"({"fixedTimeStep": "fast"})", "/fixedTimeStep", "a number from 0.001 to 0.1"},
        {R"({"maxAngularVelocity": 1e30})", "/maxAngularVelocity", "<= 1000"},
        {R"({"UIButtonSensitivity": -0.5})", "/UIButtonSensitivity", "from 0 to 1000"},
        {R"({"gyroSensitivity": -1})", "/gyroSensitivity", "from 0 to 100"},
        {R"({"maxCrashSoundVolume": 2})", "/maxCrashSoundVolume", "from 0 to 1"},
        {R"({"behaviorType": "Drifty"})", "/behaviorType", "\"Simulator\""},
        {R"({"mobileController": 4})", "/mobileController", "0..3"},
        {R"({"controllerType": -1})", "/controllerType", "0..2"},
        {R"({"useTelemetry": 1})", "/useTelemetry", "true or false"},
        {R"({"handbrakeKB": "space"})", "/handbrakeKB", "an integer >= 0"},
        {R"({"crashClips": ["crash1", 3]})", "/crashClips/1", "a string"},
        {R"({"fixedTimestep": 0.02})", "/fixedTimestep", "settings field"},
        {R"([0.02])", "", "object"},
        {R"({"fixedTimeStep": )", "/fixedTimeStep", "valid JSON"},
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines, so the text is added to the message to tell them
        // apart.
        SCOPED_TRACE(c.text);
        const auto file = write(c.text);
        try {
            Vexa_Settings::load(file);
            // Reached only when load returned normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
            // The message alone must name the file too, so that printing the exception is enough
            // to find it.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
        }
    }
}

TEST_F(VexaSettings, InstanceOfABadOrMissingAssetIsNothingAndSaysWhy) {
    // The directory is empty, so the asset is missing rather than malformed.
    engine::setContentDirectory(dir.path());
    EXPECT_EQ(Vexa_Settings::Instance(), nullptr);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "Vexa_Settings.json"), 1u);
}

// A car asks for the settings every physics step: a bad asset used to be re-read and reported
// each time (9,200 reads in one test drive). It is read and reported once, and a scene that
// needs it gets its ContentError.
TEST_F(VexaSettings, AFailedLoadIsRememberedUntilReset) {
    // The text is valid JSON with a misspelt name in it, so the value is refused and not the
    // syntax.
    shipAsset(R"({"behaviorType": "Drfit"})");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Vexa_Settings::Instance(), nullptr);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "/behaviorType"), 1u);
    // Asked twice, because a remembered failure must be thrown on each call with the same pointer,
    // not once and then swallowed.
    for (int i = 0; i < 2; ++i) {
        try {
            Vexa_Settings::requireInstance();
            ADD_FAILURE() << "a bad asset was required without an error";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.pointer(), "/behaviorType");
        }
    }

    // Mending the file changes nothing until the asset is reset.
    shipAsset(R"({"behaviorType": "Racing"})");
    EXPECT_EQ(Vexa_Settings::Instance(), nullptr);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "/behaviorType"), 1u);
    Vexa_Settings::resetInstance();
    // The reset dropped the remembered failure, so this call reads the mended file.
    EXPECT_EQ(Vexa_Settings::requireInstance().behaviorType, Vexa_Settings::BehaviorType::Racing);
}

}  // namespace
