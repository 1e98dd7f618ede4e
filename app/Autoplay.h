#pragma once
// Plays one level of the game from the start scene the way a player does, and says how it went.
// This is the whole of an autoplayed level; `sideslip --headless --autoplay L` prints its
// summary, and anything that wants a level played for figures (reports, benchmarks) can run it
// on a runtime of its own.
//
// On a runtime whose scene list is registered and whose start scene (0) is loaded, play(L):
//   1. lets the menu start, then taps "PlayButton" (main menu to garage);
//   2. in the garage, taps "PrevButton" until the car shown is owned and "Play_Button" shows,
//      then taps it (garage to level selection);
//   3. taps "NextLevelButton" until level L's panel ("LevelsPanel<L-1>") shows;
//   4. a locked level: taps "LevelPurchaseButton" when the balance covers its price, else
//      stops with exit status 3 and why; then taps "selectButton", which loads level L;
//   5. in the level, taps "tutorial_button" when the first-run tutorial holds the game;
//   6. waits out the count-in and drives with the waypoint driver through the on-screen
//      controls (LevelAutopilot) until the win or the fail panel opens.
// Every frame goes through the caller's `frame`, so a caller keeps its own checks on each.
// A menu that does not do what a step needs is a StepFailure (1: a widget stayed inactive;
// 2: a widget the menu should have is missing).
#include <cstdint>
#include <functional>
#include <string>

#include "app/LevelAutopilot.h"

namespace engine {
class Runtime;
}

namespace app {

struct AutoplaySummary {
    int level = 0;            // 1 … 7
    LevelOutcome outcome;     // how the level went
    float balanceBefore = 0;  // coins when the run began, before any purchase
    float levelPrice = 0;     // coins paid to unlock the level; 0 when it was open
    float balanceAfter = 0;   // coins once the level ended (its coins banked)
};

class Autoplay {
public:
    using Frame = std::function<void()>;

    static constexpr int lockedExitStatus = 3;   // the level is locked and not affordable
    static constexpr int lostExitStatus = 4;     // the level was played and lost
    static constexpr double menuSeconds = 0.1;   // s for the menu's objects to start
    static constexpr double levelSeconds = 600;  // s of game time a level may take at most

    // The progress store the game reads is the current one (engine::ProgressStore::current).
    Autoplay(engine::Runtime& runtime, double framesPerSecond, Frame frame);

    // Throws StepFailure (see above); a level that did not end within levelSeconds is one too.
    AutoplaySummary play(int level);

private:
    void tap(const std::string& widget);
    bool active(const std::string& name) const;
    void chooseOwnedCar();
    void showLevel(int level);
    float unlock(int level);
    void enterLevel(int level);

    engine::Runtime* runtime_;
    double framesPerSecond_;
    Frame frame_;
};

// One line: "autoplay level 1: won, 2 of 2 laps in 61.23 s (LevelTime 90 s), 7 drifts,
// 1234 points, 56 coins; balance 10000 -> 10056".
std::string summaryLine(const AutoplaySummary& summary);
// The same figures as a JSON object.
std::string summaryJson(const AutoplaySummary& summary);

}  // namespace app
