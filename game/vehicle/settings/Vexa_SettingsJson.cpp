// Reading the settings asset from JSON. Every key names a field; a field left out keeps the
// value of a fresh settings object, and anything unknown or out of range refuses the file.
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

namespace {

using engine::ContentNode;
using engine::NumberRange;
using S = Vexa_Settings;

using FieldReader = std::function<void(S&, const ContentNode&)>;

// A pointer to member names a field without an object, so one table of readers serves whichever
// settings object is being filled. It also ties each reader to its field's type:
// boolField(&S::fixedTimeStep) does not compile.
template <class T>
using Member = T S::*;

// The returned reader outlives this call, so it captures the member pointer by value; the other
// factories do the same with their arguments.
FieldReader boolField(Member<bool> field) {
    return [field](S& s, const ContentNode& v) { s.*field = v.asBoolean(); };
}

// Counts and key codes (the engine's key codes are whole numbers from 0).
FieldReader wholeNumberField(Member<int> field) {
    // A key is given by its number, not its letter: the default 'i' of startEngineKB is written
    // 105.
    return [field](S& s, const ContentNode& v) { s.*field = v.asInteger(NumberRange::atLeast(0)); };
}

// Every float of the asset is a quantity with a range of its own.
FieldReader floatField(Member<float> field, NumberRange range) {
    // The range is applied to the number as read, before it is narrowed to the float the field
    // holds.
    return [field, range](S& s, const ContentNode& v) {
        s.*field = static_cast<float>(v.asNumber(range));
    };
}

// s: a millisecond step would run 333 steps a frame; past a tenth of a second a car tunnels.
constexpr NumberRange fixedTimeStepRange = NumberRange::between(0.001, 0.1);
// Shared by the ramp-up and ramp-down rates of the on-screen buttons.
constexpr NumberRange rateRange = NumberRange::between(0, 1000);  // 1/s
// Shared by the four sound volumes, whose fields are fractions of full loudness.
constexpr NumberRange volumeRange = NumberRange::between(0, 1);

FieldReader stringField(Member<std::string> field) {
    return [field](S& s, const ContentNode& v) { s.*field = v.asString(); };
}

// A template is named here; whoever provides it binds the name to its factory.
FieldReader templateField(Member<engine::Template> field) {
    return [field](S& s, const ContentNode& v) {
        // An explicit null clears the template, whatever the field held before.
        if (v.json().is_null()) {
            s.*field = {};
            return;
        }
        // Checked here, before asString, so that the message tells the writer of the file that
        // null is accepted as well as a name.
        if (!v.json().is_string()) v.fail("a template name or null");
        // Only the name is filled in; the second member stays empty until the name is bound.
        s.*field = engine::Template{v.asString(), {}};
    };
}

FieldReader clipListField(Member<std::vector<std::string>> field) {
    return [field](S& s, const ContentNode& v) {
        // The list is collected apart and moved in at the end, so the file's clips replace the
        // field's earlier ones instead of adding to them, an empty array leaves no clips, and a
        // bad element throws before the field is touched.
        std::vector<std::string> clips;
        for (const ContentNode& clip : v.elements()) clips.push_back(clip.asString());
        s.*field = std::move(clips);
    };
}

// An enumeration by its name or by its number.
template <class E>
FieldReader enumField(Member<E> field, std::vector<const char*> names) {
    // The names must stand in the order of the enumerators, and these must count up from 0 without
    // gaps, because the index of a name is cast straight to the enum. "Drift" is at index 3 of the
    // behaviour names and so becomes BehaviorType::Drift, which is 3. The match is exact,
    // including upper and lower case.
    return [field, names](S& s, const ContentNode& v) {
        if (v.json().is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (v.json().get<std::string>() == names[i]) {
                    s.*field = static_cast<E>(i);
                    return;
                }
            }
        } else if (v.json().is_number_integer()) {
            // Comparing as double lets negative and very large integers fail the range test
            // without overflowing an int; the cast to int comes only after the test. A number
            // written with a fraction, such as 2.0, is not an integer to the JSON library and
            // falls through to the failure below.
            const double n = v.json().get<double>();
            if (n >= 0 && n < static_cast<double>(names.size())) {
                s.*field = static_cast<E>(static_cast<int>(n));
                return;
            }
        }
        // Reached by an unmatched name, a number outside the list and a value of another type
        // alike. For units the text becomes: one of "KMH", "MPH" (or 0..1).
        std::string expected = "one of";
        for (std::size_t i = 0; i < names.size(); ++i)
            expected += std::string(i ? ", " : " ") + '"' + names[i] + '"';
        v.fail(expected + " (or 0.." + std::to_string(names.size() - 1) + ")");
    };
}

// Maps each JSON key to the reader that checks its value and stores it. The string_view keys are
// sound because they view string literals, which last as long as the program; a key built at run
// time would dangle here.
const std::unordered_map<std::string_view, FieldReader>& fields() {
    // Built on the first call and shared by later loads. A new setting needs a row here as well as
    // a field in the class: without the row, a file that uses the key is refused as unknown. The
    // row is also where the accepted range or the list of names is chosen.
    static const std::unordered_map<std::string_view, FieldReader> table = {
        {"VexaVersion", stringField(&S::VexaVersion)},
        {"toolbarSelectedIndex", wholeNumberField(&S::toolbarSelectedIndex)},
        {"overrideFixedTimeStep", boolField(&S::overrideFixedTimeStep)},
        {"fixedTimeStep", floatField(&S::fixedTimeStep, fixedTimeStepRange)},
        {"maxAngularVelocity", floatField(&S::maxAngularVelocity, NumberRange::aboveUpTo(0, 1000))},
        {"behaviorType", enumField(&S::behaviorType, {"Simulator", "Racing", "SemiArcade", "Drift",
                                                      "Fun", "Custom"})},
        {"useFixedWheelColliders", boolField(&S::useFixedWheelColliders)},
        {"controllerType", enumField(&S::controllerType, {"Keyboard", "Mobile", "Custom"})},
        {"verticalInput", stringField(&S::verticalInput)},
        {"horizontalInput", stringField(&S::horizontalInput)},
        {"handbrakeKB", wholeNumberField(&S::handbrakeKB)},
        {"startEngineKB", wholeNumberField(&S::startEngineKB)},
        {"lowBeamHeadlightsKB", wholeNumberField(&S::lowBeamHeadlightsKB)},
        {"highBeamHeadlightsKB", wholeNumberField(&S::highBeamHeadlightsKB)},
        {"rightIndicatorKB", wholeNumberField(&S::rightIndicatorKB)},
        {"leftIndicatorKB", wholeNumberField(&S::leftIndicatorKB)},
        {"hazardIndicatorKB", wholeNumberField(&S::hazardIndicatorKB)},
        {"shiftGearUp", wholeNumberField(&S::shiftGearUp)},
        {"shiftGearDown", wholeNumberField(&S::shiftGearDown)},
        {"NGear", wholeNumberField(&S::NGear)},
        {"boostKB", wholeNumberField(&S::boostKB)},
        {"slowMotionKB", wholeNumberField(&S::slowMotionKB)},
        {"changeCameraKB", wholeNumberField(&S::changeCameraKB)},
        {"recordKB", wholeNumberField(&S::recordKB)},
        {"playbackKB", wholeNumberField(&S::playbackKB)},
        {"lookBackKB", wholeNumberField(&S::lookBackKB)},
        {"useAutomaticGear", boolField(&S::useAutomaticGear)},
        {"runEngineAtAwake", boolField(&S::runEngineAtAwake)},
        {"autoReverse", boolField(&S::autoReverse)},
        {"autoReset", boolField(&S::autoReset)},
        {"contactParticles", templateField(&S::contactParticles)},
        {"units", enumField(&S::units, {"KMH", "MPH"})},
        {"uiType", enumField(&S::uiType, {"UI", "NGUI", "None"})},
        {"useTelemetry", boolField(&S::useTelemetry)},
        {"mobileController",
         enumField(&S::mobileController, {"TouchScreen", "Gyro", "SteeringWheel", "Joystick"})},
        {"UIButtonSensitivity", floatField(&S::UIButtonSensitivity, rateRange)},
        {"UIButtonGravity", floatField(&S::UIButtonGravity, rateRange)},
        {"gyroSensitivity", floatField(&S::gyroSensitivity, NumberRange::between(0, 100))},
        {"useLightsAsVertexLights", boolField(&S::useLightsAsVertexLights)},
        {"useLightProjectorForLightingEffect", boolField(&S::useLightProjectorForLightingEffect)},
        {"setTagsAndLayers", boolField(&S::setTagsAndLayers)},
        {"VexaLayer", stringField(&S::VexaLayer)},
        {"VexaTag", stringField(&S::VexaTag)},
        {"tagAllChildrenGameobjects", boolField(&S::tagAllChildrenGameobjects)},
        {"chassisJoint", templateField(&S::chassisJoint)},
        {"exhaustGas", templateField(&S::exhaustGas)},
        {"skidmarksManager", templateField(&S::skidmarksManager)},
        {"projector", templateField(&S::projector)},
        {"projectorIgnoreLayer", templateField(&S::projectorIgnoreLayer)},
        {"headLights", templateField(&S::headLights)},
        {"brakeLights", templateField(&S::brakeLights)},
        {"reverseLights", templateField(&S::reverseLights)},
        {"indicatorLights", templateField(&S::indicatorLights)},
        {"mirrors", templateField(&S::mirrors)},
        {"VexaMainCamera", templateField(&S::VexaMainCamera)},
        {"hoodCamera", templateField(&S::hoodCamera)},
        {"cinematicCamera", templateField(&S::cinematicCamera)},
        {"VexaCanvas", templateField(&S::VexaCanvas)},
        {"dontUseAnyParticleEffects", boolField(&S::dontUseAnyParticleEffects)},
        {"dontUseChassisJoint", boolField(&S::dontUseChassisJoint)},
        {"dontUseSkidmarks", boolField(&S::dontUseSkidmarks)},
        {"gearShiftingClips", clipListField(&S::gearShiftingClips)},
        {"crashClips", clipListField(&S::crashClips)},
        {"reversingClip", stringField(&S::reversingClip)},
        {"windClip", stringField(&S::windClip)},
        {"brakeClip", stringField(&S::brakeClip)},
        {"indicatorClip", stringField(&S::indicatorClip)},
        {"NOSClip", stringField(&S::NOSClip)},
        {"turboClip", stringField(&S::turboClip)},
        {"blowoutClip", stringField(&S::blowoutClip)},
        {"exhaustFlameClips", clipListField(&S::exhaustFlameClips)},
        {"useSharedAudioSources", boolField(&S::useSharedAudioSources)},
        {"maxGearShiftingSoundVolume", floatField(&S::maxGearShiftingSoundVolume, volumeRange)},
        {"maxCrashSoundVolume", floatField(&S::maxCrashSoundVolume, volumeRange)},
        {"maxWindSoundVolume", floatField(&S::maxWindSoundVolume, volumeRange)},
        {"maxBrakeSoundVolume", floatField(&S::maxBrakeSoundVolume, volumeRange)},
        {"foldGeneralSettings", boolField(&S::foldGeneralSettings)},
        {"foldControllerSettings", boolField(&S::foldControllerSettings)},
        {"foldKeyboardSettings", boolField(&S::foldKeyboardSettings)},
        {"foldMobileSettings", boolField(&S::foldMobileSettings)},
        {"foldLightSettings", boolField(&S::foldLightSettings)},
        {"foldSoundSettings", boolField(&S::foldSoundSettings)},
        {"foldTagsAndLayers", boolField(&S::foldTagsAndLayers)},
    };
    return table;
}

}  // namespace

// Fills a fresh object key by key through the table. The order of the keys does not matter, since
// each reader writes one field and looks at no other.
std::unique_ptr<Vexa_Settings> Vexa_Settings::load(const std::filesystem::path& file) {
    const ContentNode root = engine::ContentDocument::load(file).root();
    // Checked first because a null or an empty array has no items to walk, and would otherwise
    // pass as a file that keeps all the defaults.
    if (!root.json().is_object()) root.fail("an object of vehicle settings fields");

    // Starts from the field initialisers in the class, so an empty object {} gives the defaults:
    // fixedTimeStep, for instance, stays 0.02.
    auto settings = std::make_unique<Vexa_Settings>();
    for (const auto& [key, value] : root.json().items()) {
        // The child node is taken before the lookup, so an unknown key is reported at its own
        // place in the file and not at the root.
        const ContentNode field = root.member(key);
        const auto reader = fields().find(key);
        // fail has to leave by throwing: the next line dereferences reader, which is not valid at
        // end().
        if (reader == fields().end()) field.fail("a known vehicle settings field");
        reader->second(*settings, field);
    }
    // Handed over only after the last field was accepted. If a reader throws, the unique_ptr
    // destroys the half-filled object and the caller gets none of it.
    return settings;
}

}  // namespace game
