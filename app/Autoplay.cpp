/*
 * Walks the menus from the start scene into a level by tapping widgets by name, hands the level to
 * LevelAutopilot, and formats the result as text or JSON. The steps in play depend on their order,
 * since each one starts from the screen the step before it left open. Time moves on only through
 * the frame_ callback, which the taps, the waits and the autopilot share. A step that does not get
 * the screen it needs throws StepFailure with the exit status to use, which ends the whole play.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/InputPlayback.h"
#include "app/ScenarioJson.h"
#include "app/StepFailure.h"
#include "app/WidgetLookup.h"
#include "engine/core/Runtime.h"
#include "game/frontend/LevelsSelection.h"
#include "game/progress/Progress.h"
#include "scenes/BuildScenes.h"

namespace app {
namespace {

constexpr int mostCars = 32;      // garage browses before giving up on an owned car
constexpr int loadingFrames = 5;  // frames a level may take to replace the menu

std::string levelName(int level) {
    return "level " + std::to_string(level);
}

}  // namespace

Autoplay::Autoplay(engine::Runtime& runtime, double framesPerSecond, Frame frame)
    : runtime_(&runtime), framesPerSecond_(framesPerSecond), frame_(std::move(frame)) {}

AutoplaySummary Autoplay::play(int level) {
    if (level < 1 || level > scenes::levelCount)
        throw StepFailure(2, "there is no " + levelName(level) + " (levels are 1 to " +
                                 std::to_string(scenes::levelCount) + ")");
    AutoplaySummary summary;
    summary.level = level;
    // Read before the first tap, because unlock may spend coins on the way to the level.
    summary.balanceBefore = game::balance();

    // At 60 frames per second this is lround(0.1 * 60) = 6 frames; below 5 frames per second it
    // rounds to 0.
    const auto menuFrames = std::lround(menuSeconds * framesPerSecond_);
    for (long i = 0; i < menuFrames; ++i) frame_();
    tap("PlayButton");
    chooseOwnedCar();
    tap("Play_Button");
    showLevel(level);
    // The purchase button's name carries no level number, so the wanted panel has to be showing
    // before unlock looks at it.
    summary.levelPrice = unlock(level);
    enterLevel(level);

    LevelAutopilot autopilot(*runtime_, frame_);
    // The tutorial shows in the level's first frame.
    frame_();
    if (autopilot.tutorialShown()) tap("tutorial_button");
    // The limit is passed in frames: 600 s at 60 frames per second is 36000.
    summary.outcome = autopilot.drive(std::llround(levelSeconds * framesPerSecond_));
    if (!summary.outcome.ended)
        throw StepFailure(1, levelName(level) + " did not end within " +
                                 formatNumber(levelSeconds) + " s of game time");
    summary.balanceAfter = game::balance();
    return summary;
}

// Builds a one-action playback and runs it to its end, applying the input before each frame so
// that the frame sees it. On return every frame of the tap has run.
void Autoplay::tap(const std::string& widget) {
    InputAction action;
    action.kind = InputAction::Kind::Tap;
    action.names = {widget};
    const std::vector<InputAction> actions{action};  // the playback keeps pointers into it
    InputPlayback playback(*runtime_, actions);
    for (std::int64_t i = 0; i < playback.frameCount(); ++i) {
        playback.apply(i);
        frame_();
    }
}

// Tells a widget that is inactive (false) from a name the lookup does not know, which throws with
// status 2. A misspelt or renamed widget therefore stops the play instead of passing for a hidden
// one.
bool Autoplay::active(const std::string& name) const {
    const NameLookup found = lookUpName(*runtime_, name);
    if (!found.known()) throw StepFailure(2, found.problem(name));
    return found.object != nullptr;
}

void Autoplay::chooseOwnedCar() {
    // Car 0 is always owned: browsing backwards reaches an owned car at the latest there.
    for (int i = 0; i < mostCars && !active("Play_Button"); ++i) tap("PrevButton");
}

void Autoplay::showLevel(int level) {
    // Panels count from 0: level 3 is on "LevelsPanel2".
    const std::string panel = "LevelsPanel" + std::to_string(level - 1);
    // The panel is checked before each tap, so one that already shows costs no tap.
    for (int i = 0; i < scenes::levelCount && !active(panel); ++i) tap("NextLevelButton");
    if (!active(panel))
        throw StepFailure(1, "level selection never showed " + levelName(level) + " (\"" + panel +
                                 "\" stayed inactive)");
}

float Autoplay::unlock(int level) {
    // No active purchase button means the level is open, and the price reported is 0.
    if (!active("LevelPurchaseButton")) return 0;
    const game::LevelsSelection* selection = game::LevelsSelection::instance.tryGet();
    // The list must reach index level - 1 before it is read below.
    if (!selection || selection->purchaseAmount.size() < static_cast<std::size_t>(level))
        throw StepFailure(1, "level selection knows no price for " + levelName(level));
    const float price = selection->purchaseAmount[static_cast<std::size_t>(level - 1)];
    const float balance = game::balance();
    if (balance < price)
        throw StepFailure(lockedExitStatus, levelName(level) + " is locked and costs " +
                                                formatNumber(price) + " coins; the balance is " +
                                                formatNumber(balance) + " coins");
    tap("LevelPurchaseButton");
    // The purchase is judged by its effect on the menu: the select button has to be active after
    // the tap.
    if (!active("selectButton"))
        throw StepFailure(1, "buying " + levelName(level) + " for " + formatNumber(price) +
                                 " coins did not unlock it");
    return price;
}

void Autoplay::enterLevel(int level) {
    tap("selectButton");
    // Stops as soon as the level is the active scene and runs at most loadingFrames frames.
    for (int i = 0; i < loadingFrames && runtime_->activeSceneIndex() != level; ++i) frame_();
    // Checked before the scene index, so that a failed load is reported with its own message and
    // not the general one below.
    if (const auto& failure = runtime_->sceneLoadFailure()) throw StepFailure(1, *failure);
    if (runtime_->activeSceneIndex() != level)
        throw StepFailure(1, "\"selectButton\" did not open " + levelName(level) + " (scene \"" +
                                 runtime_->activeSceneName() + "\" is open)");
}

std::string summaryLine(const AutoplaySummary& s) {
    const LevelOutcome& o = s.outcome;
    char line[320];
    // snprintf cuts a line that would not fit the buffer instead of writing past it.
    std::snprintf(line, sizeof line,
                  "autoplay level %d: %s, %d of %d laps in %.2f s (LevelTime %d s), %d drifts, "
                  "%.0f points, %d coins; balance %s -> %s",
                  s.level, o.won ? "won" : "lost", o.laps, o.totalLaps, o.seconds, o.levelTime,
                  o.drifts, o.points, o.coins, formatNumber(s.balanceBefore).c_str(),
                  formatNumber(s.balanceAfter).c_str());
    std::string text = line;
    if (s.levelPrice > 0) text += " (" + formatNumber(s.levelPrice) + " paid for the level)";
    return text;
}

std::string summaryJson(const AutoplaySummary& s) {
    const LevelOutcome& o = s.outcome;
    // ordered_json keeps the fields in the order written here. The time is rounded to
    // milliseconds, so 61.23456 becomes 61.235, and points that are not finite become null because
    // JSON has no number for them.
    const nlohmann::ordered_json json = {
        {"level", s.level},
        {"won", o.won},
        {"laps", o.laps},
        {"totalLaps", o.totalLaps},
        {"time", std::round(o.seconds * 1000) / 1000},
        {"levelTime", o.levelTime},
        {"drifts", o.drifts},
        {"points", std::isfinite(o.points) ? nlohmann::ordered_json(o.points) : nullptr},
        {"coinsEarned", o.coins},
        {"levelPrice", s.levelPrice},
        {"balanceBefore", s.balanceBefore},
        {"balanceAfter", s.balanceAfter}};
    return json.dump(2) + "\n";
}

}  // namespace app
