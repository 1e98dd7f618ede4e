#pragma once
// Fades a whole subtree: its alpha multiplies the alpha of every graphic on its object and
// below. Alpha only changes the drawing; a faded-out widget still takes pointers.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1

    // The product of the alphas of the canvas groups on `object` and above it.
    static float combinedAlpha(const SceneObject& object);
};

}  // namespace engine
