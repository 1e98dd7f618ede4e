#pragma once
// A line of text in its rectangle. Labels are not raycast targets unless asked, so a score over
// the screen does not swallow the touches meant for the controls below it.
#include <string>

#include "engine/ui/UiGraphic.h"

namespace engine {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class TextLabel : public UiGraphic {
public:
    TextLabel() { raycastTarget = false; }

    std::string text;
    float fontSize = 24;  // canvas units
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
