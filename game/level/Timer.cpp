#include "game/level/Timer.h"

#include "game/level/GameManager.h"

namespace game {

void Timer::onStart() {
    startRoutine(countdownName, LevelTimeDisplay(LevelTime));
}

std::string Timer::clockText(int minutes, int seconds) {
    return "0" + std::to_string(minutes) + (seconds >= 10 ? ":" : ":0") + std::to_string(seconds);
}

engine::Routine Timer::LevelTimeDisplay(int time) {
    for (int remaining = time;; --remaining) {
        if (remaining <= 1) {
            TimeDisplay->text = "00:00";
            GameManager::instance->LevelFail();
            co_return;
        }
        minute = (remaining - 1) / 60;
        TimeDisplay->text = clockText(minute, (remaining - 1) % 60);
        co_await engine::WaitSeconds{1.0};
    }
}

}  // namespace game
