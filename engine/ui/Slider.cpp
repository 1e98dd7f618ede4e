/*
 * Turns pointer positions into a value: a press or drag becomes a fraction of the width, then a
 * value, which setValue clamps, stores and announces if it changed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/MathUtil.h"
#include "engine/ui/UiRect.h"

namespace engine {

float Slider::clamped(float value) const {
    // std::clamp needs its bounds in order, so a reversed range is sorted first.
    return std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::setValue(float value) {
    const float next = clamped(value);
    if (next == value_) return;
    value_ = next;
    onValueChanged.fire(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = clamped(value);
}

float Slider::normalizedValue() const {
    return math::inverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(math::lerp(minValue, maxValue, fraction));
}

void Slider::onPointerDown(const PointerEvent& event) {
    followPointer(event);
}

void Slider::onDrag(const PointerEvent& event) {
    followPointer(event);
}

void Slider::followPointer(const PointerEvent& event) {
    const UiRect* rect = getComponent<UiRect>();
    if (!interactable || !rect || rect->size.x <= 0) return;
    // With width 200 and a central pivot, local x 50 is 150 from the left end, so the fraction is
    // 0.75.
    const float x = rect->screenToLocal(event.position).x - rect->localMin().x;
    setNormalizedValue(x / rect->size.x);
}

}  // namespace engine
