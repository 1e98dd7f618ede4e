#include "game/frontend/SteeringPreview.h"

#include <cmath>
#include <cstdio>

#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvent.h"
#include "game/frontend/CalibrationSettings.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace game {

namespace math = engine::math;

void SteeringPreview::onPointerDown(const engine::PointerEvent& event) {
    dragged = true;
    finger_ = event.position;
}

void SteeringPreview::onDrag(const engine::PointerEvent& event) {
    finger_ = event.position;
}

void SteeringPreview::onPointerUp(const engine::PointerEvent& /*event*/) {
    dragged = false;
}

void SteeringPreview::onDisable() {
    // The settings closed under the finger: no pointer up will come.
    dragged = false;
}

void SteeringPreview::onUpdate() {
    const SteeringCalibration& calibration = settings->calibration();
    if (dragged) {
        const engine::UiRect& area = *getComponent<engine::UiRect>();
        const float half = area.size.x / 2;  // canvas units
        const float fromMiddle = area.screenToLocal(finger_).x - (area.localMin().x + half);
        deflection = half > 0 ? math::clamp(fromMiddle / half, -1.0f, 1.0f) : 0.0f;
    } else {
        // As the tilt scheme reads the phone; without the settings asset, one steer per g.
        const Vexa_Settings* vehicle = Vexa_Settings::Instance();
        const float gain = vehicle ? vehicle->gyroSensitivity : 1.0f;
        deflection = calibration.tiltDeflection(engine::Input::acceleration().x, gain);
    }
    output = calibration.analogue(deflection);
    draw();
}

void SteeringPreview::draw() const {
    const float shown = math::clamp(output, -1.0f, 1.0f);
    const float half = bar->size.x / 2;
    if (engine::UiRect* fill = outputFill.tryGet()) {
        // From the bar's middle towards the side steered to.
        fill->pivot.x = shown >= 0 ? 0.0f : 1.0f;
        fill->anchoredPosition = {0, 0};
        fill->size = {std::fabs(shown) * half, bar->size.y};
    }
    if (engine::UiRect* marker = inputMarker.tryGet())
        marker->anchoredPosition = {math::clamp(deflection, -1.0f, 1.0f) * half, 0};
    // Steering right turns the wheel clockwise.
    if (engine::UiRect* w = wheel.tryGet()) w->rotation = -shown * wheelTurnAtFullLock;
    if (engine::TextLabel* label = readout.tryGet()) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %+.2f   STEER %+.2f", dragged ? "DRAG" : "TILT",
                      static_cast<double>(deflection), static_cast<double>(output));
        label->text = text;
    }
}

}  // namespace game
