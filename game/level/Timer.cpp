/*
 * Runs the countdown as a routine that rewrites the label, then waits a second.
 */
#include "game/level/Timer.h"

#include "game/level/GameManager.h"

namespace game {

void Timer::onStart() {
    // Started under a name, by which the routine can be identified later.
    startRoutine(countdownName, LevelTimeDisplay(LevelTime));
}

std::string Timer::clockText(int minutes, int seconds) {
    // Appended piece by piece: GCC 12 warns about "0" + std::string in optimised builds.
    std::string text(1, '0');
    text += std::to_string(minutes);
    text += seconds >= 10 ? ":" : ":0";
    text += std::to_string(seconds);
    return text;
}

engine::Routine Timer::LevelTimeDisplay(int time) {
    for (int remaining = time;; --remaining) {
        // A LevelTime of 3 shows 2, then 1, and fails the level after two waits; 1 or less fails
        // it at once.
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
