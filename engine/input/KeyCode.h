#pragma once
// Integer key codes as content and settings write them: letters and digits are their own
// lower-case character codes ('a' is 97), the other keys follow the settings' key table.
namespace engine::KeyCode {

inline constexpr int none = 0;
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int upArrow = 273;
inline constexpr int downArrow = 274;
inline constexpr int rightArrow = 275;
inline constexpr int leftArrow = 276;
inline constexpr int rightShift = 303;
inline constexpr int leftShift = 304;
inline constexpr int rightControl = 305;
inline constexpr int leftControl = 306;
inline constexpr int rightAlt = 307;
inline constexpr int leftAlt = 308;

}  // namespace engine::KeyCode

namespace engine::MouseButton {

inline constexpr int left = 0;
inline constexpr int right = 1;
inline constexpr int middle = 2;

}  // namespace engine::MouseButton
