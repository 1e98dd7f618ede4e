/*
 * Takes a level from its opening to its result. onCreate prepares the labels, the clock and the
 * controls; GameWin and LevelFail then share one path, where endLevel admits the first caller,
 * beginResult stops scoring and starts the replay, and ScoreInPlayerPref pays out. Coins come from
 * the drift scorer's static count, while the balance and best score outlast the level. The
 * recorder, the ad facade and the scorer must exist by the time the level ends.
 */
#include "game/level/GameManager.h"

#include "engine/core/Bindings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Timeline.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"
#include "game/ads/AdCallBacks.h"
#include "game/level/DriftManager.h"
#include "game/level/Timer.h"
#include "game/progress/NumberDisplay.h"
#include "game/progress/Progress.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"

namespace game {

bool GameManager::carWrongWay = false;
engine::Ref<GameManager> GameManager::instance;

// What the level's content binds: the buttons, the lap counter's completion, the countdown.
const engine::BindableOperations<GameManager> bindings{
    {"Buttons", &GameManager::Buttons},
    {"GameWin", &GameManager::GameWin},
    {"LevelFail", &GameManager::LevelFail},
    {"FreeCoin_Back", &GameManager::FreeCoin_Back}};

namespace {

// Routines are started and stopped by these names, so endLevel must use the same ones as onCreate
// and onStart.
constexpr const char* controlsFadeName = "Controllsactive_Late";
constexpr const char* recordingName = "Recording_Late";

// Without a stored score this is 0, so a first result of 0 or more counts as the best.
float bestScore() {
    return engine::ProgressStore::current().getFloat(keys::BestScore, 0.0f);
}

}  // namespace

GameManager::~GameManager() = default;

void GameManager::onCreate() {
    AdCallBacks* ads = AdCallBacks::Instance();
    if (!ads)
        throw engine::MissingReferenceError("missing reference: the level has no AdCallBacks");
    ads->HideBanner();
    instance = this;
    // A scale left by whatever ran before would otherwise stay in force, and the recording delay
    // counts game time.
    engine::Time::setTimeScale(1);
    showBalanceAndBest();
    Score_panel->setActive(true);
    startCounting = sceneObject().runtime().find(startCountingName);
    engine::ProgressStore& store = engine::ProgressStore::current();
    // The marker is stored the first time, so later levels do not activate the countdown object
    // here.
    if (!store.hasKey(keys::StartCount)) {
        startCounting->setActive(true);
        store.setString(keys::StartCount, keys::StartCountMarker);
    }
    startRoutine(controlsFadeName, Controllsactive_Late());
    // banksRun has to be cleared before creation for a watched run to go unreported at its start
    // too.
    if (banksRun) engine::Services::analytics().levelStart(selectedLevel);
}

// The best score goes to the result panels already here, because ScoreInPlayerPref rewrites it
// only when it is equalled or beaten.
void GameManager::showBalanceAndBest() {
    const std::string best = formatWholeNumber(bestScore());
    for (const engine::Ref<engine::TextLabel>* label :
         {&_BestScore, &BestScore_Complete, &BestScore_Fail})
        (*label)->text = best;
    const std::string coins = formatWholeNumber(balance());
    for (const engine::Ref<engine::TextLabel>* label : {&_TotalScore, &TotalScore_PauseHeader})
        (*label)->text = coins;
}

void GameManager::onStart() {
    crossad->setActive(false);
    startRoutine(recordingName, Recording_Late());
}

// The controls appear in steps: alpha 0 at first, 0.35 after 1.5 s and 1 after 4 s. Left running
// past the end of the level, it would bring back the controls that beginResult hides.
engine::Routine GameManager::Controllsactive_Late() {
    co_await engine::WaitSeconds{0};
    controlls->alpha = 0;
    co_await engine::WaitSeconds{1.5};
    controlls->alpha = 0.35f;
    co_await engine::WaitSeconds{2.5};
    controlls->alpha = 1;
}

engine::Routine GameManager::Recording_Late() {
    co_await engine::WaitSeconds{recordingDelay};
    Vexa_SceneManager::Instance()->recorder->Record();
}

// ---- the end of the level -------------------------------------------------------------------

bool GameManager::endLevel(Result result) {
    if (levelEnded()) return false;
    // Set before the remaining steps, so a second end arriving during them is already refused.
    result_ = result;
    // Nothing of the run goes on behind the result: no recording starts, the controls stay
    // hidden and the clock cannot fail the level afterwards.
    stopRoutine(recordingName);
    stopRoutine(controlsFadeName);
    // Covers every timer found, since any countdown still running could call LevelFail.
    for (Timer* timer : sceneObject().runtime().findObjectsOfType<Timer>())
        timer->stopRoutine(Timer::countdownName);
    return true;
}

// Runs only after endLevel has returned true, and before the coins are paid.
void GameManager::beginResult() {
    Vexa_SceneManager::Instance()->recorder->Play();
    engine::SceneObject* facade = sceneObject().runtime().find(adCallBacksName);
    if (!facade || !facade->getComponent<AdCallBacks>())
        throw engine::MissingReferenceError("missing reference: no active \"AdCallBacks\"");
    facade->getComponent<AdCallBacks>()->ShowVideo();
    controlls->alpha = 0;
    // On its next update the scorer banks the open drift into its total but leaves earnedCoin
    // alone, so the payout is the count from the last scored frame of a drift.
    DriftManager::instance->isDrift = false;
}

void GameManager::GameWin() {
    // The guard comes first, so a repeated finish neither pays the coins nor reports the level
    // twice.
    if (!endLevel(Result::Won)) return;
    beginResult();
    MissionWinPanel->setActive(true);
    ScoreInPlayerPref();
    Score_panel->setActive(false);
    Vexa_CarControllerV3::instance->canControl = false;
    if (banksRun) engine::Services::analytics().levelComplete(selectedLevel);
}

void GameManager::LevelFail() {
    if (!endLevel(Result::Failed)) return;
    beginResult();
    ScoreInPlayerPref();
    Score_panel->setActive(false);
    LevelFailPanel->setActive(true);
    if (banksRun) engine::Services::analytics().levelFail(selectedLevel);
}

// With a best of 500, a balance of 2000 and 720 coins earned, the best becomes 720 and the balance
// 2720. Each call adds the coins again, so it must run once per level; endLevel sees to that for
// both endings.
void GameManager::ScoreInPlayerPref() {
    const std::int32_t earned = DriftManager::earnedCoin;
    const std::string earnedText = std::to_string(earned);
    EarnedCoins_Complete->text = earnedText;
    EarnedCoins_Fail->text = earnedText;
    if (!banksRun) return;  // the labels keep the balance and best shown at the start

    engine::ProgressStore& store = engine::ProgressStore::current();
    // A float holds whole numbers exactly up to 16,777,216; the earned labels use the integer
    // instead.
    const float coins = static_cast<float>(earned);
    if (bestScore() <= coins) {
        store.setFloat(keys::BestScore, coins);
        const std::string best = formatWholeNumber(bestScore());
        BestScore_Complete->text = best;
        BestScore_Fail->text = best;
    }
    setBalance(balance() + coins);
    // Read back after the update, so the panels show the new balance.
    const std::string total = formatWholeNumber(balance());
    for (const engine::Ref<engine::TextLabel>* label :
         {&TotalScore_Complete, &Total_Score_Complete, &TotalScore_completeHeader, &TotalScore_Fail,
          &Total_Score_Fail, &TotalScore_FailHeader})
        (*label)->text = total;
}

// Throws when the timeline is absent, so callers get a usable reference and need no null check.
engine::Timeline& GameManager::startCountingTimeline() const {
    engine::Timeline* timeline = startCounting->getComponent<engine::Timeline>();
    if (!timeline)
        throw engine::MissingReferenceError(
            "missing reference: \"Start_Counting\" has no timeline");
    return *timeline;
}

}  // namespace game
