#pragma once
// The hint of the driving keys from a panel file (content/ui/key_hint.json), which must hold a
// widget "KeyHint": shown while the car is driven from the keyboard (game::KeyboardHint on the
// canvas object decides when it starts).
#include <string_view>

namespace game {
class KeyboardHint;
}

namespace scenes {

inline constexpr std::string_view keyHintFile = "ui/key_hint.json";

// Builds in the current runtime. A bad file, or one without "KeyHint", is a ContentError and
// builds nothing.
game::KeyboardHint& assembleKeyHint(std::string_view panelFile = keyHintFile);

}  // namespace scenes
