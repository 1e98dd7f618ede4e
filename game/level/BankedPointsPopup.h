#pragma once
// The "+N" that pops up under the total when a drift's points are banked: it appears large,
// settles to its size, holds, then fades out. A second drift banked while it shows starts it
// again with the new drift's points. Nothing shows for a total that did not grow by a whole
// point (a drift too short to score, the total set back at a level's start).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

namespace game {

class DriftManager;

class BankedPointsPopup : public engine::Behaviour {
public:
    engine::Ref<DriftManager> scorer;
    engine::Ref<engine::TextLabel> label;  // found on the same object when not set
    float popSeconds = 0.15f;              // s the label takes to shrink to its size
    float holdSeconds = 1.2f;              // s it then stays fully shown
    float fadeSeconds = 0.6f;              // s it then takes to fade out
    float popScale = 1.6f;                 // its size when it appears, times its own

    void onCreate() override;
    void onStart() override;
    // After the scorer's frame update, which banks the drift.
    void onLateUpdate() override;

    bool showing() const { return age_ >= 0; }

private:
    float bankedWhole_ = 0;  // whole points of the total last seen
    float age_ = -1;         // s since the pop-up appeared; negative while hidden
    float fontSize_ = 0;     // the label's own size
    engine::Color color_;    // the label's own colour
};

}  // namespace game
