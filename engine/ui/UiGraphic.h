#pragma once
// Something drawn in a UiRect on the same object: the base of images and text labels. Only
// graphics are hit by pointers; a graphic is hit when it is active and enabled, is a raycast
// target and lies in a canvas, whatever its colour's or its canvas groups' alpha.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class UiRect;

class UiGraphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    UiRect* rect() const;
    // The colour's alpha times every canvas group's alpha on this object and above.
    float drawnAlpha() const;
};

}  // namespace engine
