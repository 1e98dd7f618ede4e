#pragma once
// The finish line's lap counter. Every collider on a "Player"-tagged object that enters the
// finish trigger counts one pass (cars carry one such collider). Passes before the last lap fire
// OnOneLapComplete and show "k / N"; the pass that reaches TotalLaps, and every pass after it,
// fires OnLapsCompletion and leaves the label as it was.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

namespace game {

class LapsComplete : public engine::Behaviour {
public:
    static constexpr const char* playerTag = "Player";

    int TotalLaps = 1;
    int CurrentLap = 0;  // passes counted so far; only grows
    engine::DesignerEvent OnLapsCompletion;
    engine::DesignerEvent OnOneLapComplete;
    engine::Ref<engine::TextLabel> LapsText;

    void onStart() override;
    void onTriggerEntry(engine::Collider& other) override;

    void UpdateLaps();
    // "CurrentLap / TotalLaps".
    std::string lapLabel() const;
};

}  // namespace game
