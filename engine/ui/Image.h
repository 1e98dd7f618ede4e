#pragma once
// A coloured rectangle, optionally showing a sprite by name, filled left to right to
// `fillAmount`.
#include <string>

#include "engine/ui/UiGraphic.h"

namespace engine {

class Image : public UiGraphic {
public:
    std::string sprite;    // empty: a plain coloured rectangle
    float fillAmount = 1;  // 0..1 of the width drawn
};

}  // namespace engine
