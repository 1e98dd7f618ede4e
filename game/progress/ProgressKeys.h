#pragma once
// Every key the game keeps in the progress store, with the values and defaults that go with
// them. No other file spells a key.
#include <string>
#include <string_view>

namespace game::keys {

// Coin balance (float). Never written before the first change, so every read passes
// DefaultBalance.
inline constexpr std::string_view TotalScore = "TotalScore_";
inline constexpr float DefaultBalance = 10000.0f;  // coins
// Most coins earned in one level run (float).
inline constexpr std::string_view BestScore = "BestScore_";

// Garage (ints).
inline constexpr std::string_view CurrentCar = "CurrentCar";            // roster index
inline constexpr std::string_view Propertiespanel = "Propertiespanel";  // property panel index
inline constexpr std::string_view ColorChange = "ColorChange";          // last swatch applied, 1..8

// Level selection (int): position of the level last started.
inline constexpr std::string_view CurrentLevel = "CurrentLevel";

// Settings (ints unless noted).
inline constexpr std::string_view Audio = "audio";  // 1 = sound on
inline constexpr int DefaultAudio = 1;
inline constexpr std::string_view Music = "music";  // 1 = music on
inline constexpr int DefaultMusic = 1;
inline constexpr std::string_view QualitySettings = "QualitySettings";  // quality level + 1
inline constexpr std::string_view Sensitivity = "Sensitivity";          // float, 0 = never set
inline constexpr std::string_view Controls = "Controls";  // 0 = touch buttons, 1 = wheel
inline constexpr std::string_view Wheel = "wheel";        // wheel catalogue index

// Steering calibration (see game/vehicle/controls/SteeringCalibration.h); absent keys steer as
// shipped. "Sensitivity" above is its gain.
inline constexpr std::string_view SteeringDeadZone = "SteeringDeadZone";  // float, of full lock
inline constexpr std::string_view SteeringCurve = "SteeringCurve";  // float, 0 linear, 1 cubic
inline constexpr std::string_view TiltCentre = "TiltCentre";        // float, g of sideways tilt
inline constexpr std::string_view MirroredControls = "MirroredControls";  // int, 1 = steer right

// One-time markers (strings), tested by existence only; the values are written exactly so.
inline constexpr std::string_view Tutorial = "tutorial";
inline constexpr std::string_view TutorialMarker = "show";
inline constexpr std::string_view StartCount = "startCount";
inline constexpr std::string_view StartCountMarker = "shown";
inline constexpr std::string_view CountingPlay = "CountingPlay";
inline constexpr std::string_view CountingPlayMarker = "Shown";

// Indexed families: a prefix plus the decimal index, no padding, no separator.
inline constexpr std::string_view CarPrefix = "Car";
inline constexpr std::string_view ColorPrefix = "Color";
inline constexpr std::string_view GlassColorPrefix = "glassColor";
inline constexpr std::string_view LevelPrefix = "level";

std::string indexedKey(std::string_view prefix, int index);

// Owned when the key exists ("Car0" ... by roster index).
inline std::string Car(int rosterIndex) {
    return indexedKey(CarPrefix, rosterIndex);
}
// Unlocked when the value is 1 (swatch numbers 1..8).
inline std::string Color(int swatchNumber) {
    return indexedKey(ColorPrefix, swatchNumber);
}
inline std::string GlassColor(int swatchNumber) {
    return indexedKey(GlassColorPrefix, swatchNumber);
}
// Unlocked when the key exists ("level0" ... by level position).
inline std::string Level(int position) {
    return indexedKey(LevelPrefix, position);
}

}  // namespace game::keys
