#pragma once
// A coloured shape in its rectangle, filled left to right to `fillAmount`. What it looks like is
// its `look`, set by content; the renderer draws the look and never guesses it from names.
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class ImageShape {
    Rounded,  // rectangle with rounded corners
    Rect,     // plain rectangle
    Circle,   // disc inscribed in the rectangle
    Ring,     // rim with a faint inside (a thumb stick's base)
    Knob,     // disc with a dark rim (a thumb stick's handle)
    Wheel     // steering wheel: rim, three spokes, hub and a mark at the top
};

// A dark mark drawn over the shape.
enum class ImageIcon { None, ArrowLeft, ArrowRight, ArrowUp, ArrowDown };

struct ImageLook {
    ImageShape shape = ImageShape::Rounded;
    ImageIcon icon = ImageIcon::None;
};

class Image : public UiGraphic {
public:
    ImageLook look;
    float fillAmount = 1;  // 0..1 of the width drawn
};

}  // namespace engine
