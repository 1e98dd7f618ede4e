#pragma once
// The vehicle settings asset shared by every car and scene: handling behaviour, input source,
// gearbox options, keyboard keys, on-screen control sensitivities, and the templates and sounds
// the cars instantiate. Loaded once from "Vexa Assets/Vexa_Settings" and kept for the process.
//
// It derives from engine::Object so cars can cache it in a Ref and notice when it is gone.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/input/KeyCode.h"

namespace game {

class Vexa_Settings : public engine::Object {
public:
    enum class BehaviorType : std::int32_t {
        Simulator = 0,
        Racing = 1,
        SemiArcade = 2,
        Drift = 3,
        Fun = 4,
        Custom = 5
    };
    enum class ControllerType : std::int32_t { Keyboard = 0, Mobile = 1, Custom = 2 };
    enum class Units : std::int32_t { KMH = 0, MPH = 1 };
    enum class UIType : std::int32_t { UI = 0, NGUI = 1, None = 2 };
    enum class MobileController : std::int32_t {
        TouchScreen = 0,
        Gyro = 1,
        SteeringWheel = 2,
        Joystick = 3
    };

    std::string VexaVersion;  // editor-only
    static std::unique_ptr<Vexa_Settings> instance;
    int toolbarSelectedIndex = 0;  // editor-only

    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;   // s per physics step
    float maxAngularVelocity = 6;  // rad/s
    BehaviorType behaviorType = BehaviorType::Simulator;
    bool useFixedWheelColliders = true;
    ControllerType controllerType = ControllerType::Keyboard;

    std::string verticalInput = "Vertical";
    std::string horizontalInput = "Horizontal";
    int handbrakeKB = engine::KeyCode::space;
    int startEngineKB = 'i';
    int lowBeamHeadlightsKB = 'l';
    int highBeamHeadlightsKB = 'k';
    int rightIndicatorKB = 'e';
    int leftIndicatorKB = 'q';
    int hazardIndicatorKB = 'z';
    int shiftGearUp = engine::KeyCode::leftShift;
    int shiftGearDown = engine::KeyCode::leftControl;
    int NGear = 'n';
    int boostKB = 'f';
    int slowMotionKB = 'g';
    int changeCameraKB = 'c';
    int recordKB = 'r';
    int playbackKB = 'p';
    int lookBackKB = 'b';

    bool useAutomaticGear = true;
    bool runEngineAtAwake = true;
    bool autoReverse = true;
    bool autoReset = true;
    engine::Template contactParticles;
    Units units = Units::KMH;  // dashboard only; speed is always km/h
    UIType uiType = UIType::UI;
    bool useTelemetry = false;
    MobileController mobileController = MobileController::TouchScreen;
    float UIButtonSensitivity = 3;  // 1/s, ramp-up of on-screen buttons
    float UIButtonGravity = 5;      // 1/s, ramp-down of on-screen buttons
    float gyroSensitivity = 2;      // steering per unit of tilt

    bool useLightsAsVertexLights = true;
    bool useLightProjectorForLightingEffect = false;
    bool setTagsAndLayers = false;
    std::string VexaLayer;
    std::string VexaTag;
    bool tagAllChildrenGameobjects = false;

    engine::Template chassisJoint;
    engine::Template exhaustGas;
    engine::Template skidmarksManager;
    engine::Template projector;
    engine::Template projectorIgnoreLayer;
    engine::Template headLights;
    engine::Template brakeLights;
    engine::Template reverseLights;
    engine::Template indicatorLights;
    engine::Template mirrors;
    engine::Template VexaMainCamera;
    engine::Template hoodCamera;
    engine::Template cinematicCamera;
    engine::Template VexaCanvas;

    bool dontUseAnyParticleEffects = false;
    bool dontUseChassisJoint = false;
    bool dontUseSkidmarks = false;

    std::vector<std::string> gearShiftingClips;
    std::vector<std::string> crashClips;
    std::string reversingClip;
    std::string windClip;
    std::string brakeClip;
    std::string indicatorClip;
    std::string NOSClip;
    std::string turboClip;
    std::string blowoutClip;
    std::vector<std::string> exhaustFlameClips;

    bool useSharedAudioSources = true;
    float maxGearShiftingSoundVolume = 0.25f;  // 0..1
    float maxCrashSoundVolume = 1;             // 0..1
    float maxWindSoundVolume = 0.1f;           // 0..1
    float maxBrakeSoundVolume = 0.1f;          // 0..1

    // Editor-only fold-outs of the settings groups.
    bool foldGeneralSettings = false;
    bool foldControllerSettings = false;
    bool foldKeyboardSettings = false;
    bool foldMobileSettings = false;
    bool foldLightSettings = false;
    bool foldSoundSettings = false;
    bool foldTagsAndLayers = false;

    // Where the asset lives among the game's resources.
    static constexpr const char* resourcePath = "Vexa Assets/Vexa_Settings";

    // The loaded asset: loads it on first use; when it cannot be loaded, logs why once
    // and returns nullptr from then on (the file is not read again until resetInstance).
    static Vexa_Settings* Instance();
    // The loaded asset, or the engine::ContentError that refused it: for scene assembly, which
    // must fail when the asset is bad.
    static Vexa_Settings& requireInstance();

    // Reads a settings file; a bad file throws engine::ContentError naming the file, the JSON
    // pointer of the bad value and what was expected.
    static std::unique_ptr<Vexa_Settings> load(const std::filesystem::path& file);

    // Forgets the loaded asset and a failed load (tests); handles to it go dead.
    static void resetInstance();
};

}  // namespace game
