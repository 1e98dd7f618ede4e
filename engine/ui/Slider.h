#pragma once
// A value in minValue..maxValue set by pressing or dragging along its rectangle, left end at
// the minimum, right end at the maximum. Needs a graphic (its track) on its object or below
// to be hit.
#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Slider : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    DesignerEventOf<float> onValueChanged;

    float value() const { return clamped(value_); }
    // Clamps into the range; fires onValueChanged when the stored value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    // While interactable, the pointer sets the value where it is along the rectangle.
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float clamped(float value) const;
    void followPointer(const PointerEvent& event);

    float value_ = 0;
};

}  // namespace engine
