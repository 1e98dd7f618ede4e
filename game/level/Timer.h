#pragma once
// The level's countdown: shows the time left on the clock label once a second, from
// LevelTime − 1 seconds at the start down to "00:00", when it fails the level through the level
// controller. It counts scaled game time, so a pause or the tutorial holds it; the level
// controller stops it when the level ends.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/TextLabel.h"

namespace game {

class Timer : public engine::Behaviour {
public:
    static constexpr const char* countdownName = "LevelTimeDisplay";

    engine::Ref<engine::TextLabel> TimeDisplay;
    int LevelTime = 0;  // s
    int minute = 0;     // minutes of the time left, as last shown

    void onStart() override;

    // "0" + minutes, then ":" and the seconds with a leading 0 below ten: 89 s → "01:29";
    // 600 s → "010:00".
    static std::string clockText(int minutes, int seconds);

private:
    engine::Routine LevelTimeDisplay(int time);
};

}  // namespace game
