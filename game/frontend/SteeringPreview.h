#pragma once
// The steering preview of the settings panel: what the car would steer with the calibration
// the settings show now, for a finger dragged across the preview or, with no finger on it, for
// the phone's tilt (as the tilt scheme reads it). A bar fills from its middle towards the side
// the car steers to, a marker shows the deflection that went in, a small wheel turns with the
// output and a text gives both figures. It follows the sliders as they move.
//
// It sits on the preview's area, which must hold a graphic to take the finger; a finger at the
// area's left or right edge is a full deflection.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace game {

class CalibrationSettings;

class SteeringPreview : public engine::Behaviour, public engine::PointerHandler {
public:
    // Designer-set; every part but `settings` and `bar` may be absent.
    engine::Ref<CalibrationSettings> settings;  // whose calibration is shown
    engine::Ref<engine::UiRect> bar;            // the track of the bar
    engine::Ref<engine::UiRect> outputFill;     // child of the bar, from its middle
    engine::Ref<engine::UiRect> inputMarker;    // child of the bar
    engine::Ref<engine::UiRect> wheel;          // turns with the output
    engine::Ref<engine::TextLabel> readout;
    float wheelTurnAtFullLock = 135;  // degrees

    float deflection = 0;  // what goes in: −1..1 from the finger, or the tilt's (may pass 1)
    float output = 0;      // what the car would steer
    bool dragged = false;  // a finger is on the preview

    void onPointerDown(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    void onDisable() override;
    void onUpdate() override;

private:
    void draw() const;

    engine::Vector2 finger_;  // px
};

}  // namespace game
