#pragma once
// The level controller: one per level scene. When the level opens it hides the banner, shows the
// coin balance and best score, fades the driving controls in and, 6 s later, starts recording
// the run. It answers the level's buttons through Buttons (keys compared exactly), and ends the
// level as won (GameWin, bound by content to the lap counter's completion) or failed
// (LevelFail, called by the countdown): scoring stops, the coins are banked, the result panel
// opens, the run replays behind it, a video is requested and the analytics service is told.
//
// A level ends once: the second GameWin or LevelFail (the countdown running out after a win,
// the replayed car crossing the finish line) does nothing, and the end stops the late
// recording, the controls fade and the countdown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

namespace engine {
class Timeline;
}

namespace game {

class GameManager : public engine::Behaviour {
public:
    // Out of line, so whatever makes one links this file and the operations it registers.
    ~GameManager() override;

    static constexpr const char* startCountingName = "Start_Counting";
    static constexpr const char* adCallBacksName = "AdCallBacks";
    static constexpr double recordingDelay = 6;  // s of game time after the level opens

    // The controller of the running level, set at creation.
    static engine::Ref<GameManager> instance;

    // Designer-set panels ("open" means active in the hierarchy).
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> LevelFailPanel;
    engine::Ref<engine::SceneObject> MissionWinPanel;
    engine::Ref<engine::SceneObject> FreeCoinBox;
    engine::Ref<engine::SceneObject> crossad;    // cross-promotion panel, before leaving
    engine::Ref<engine::CanvasGroup> controlls;  // the on-screen driving controls
    // The in-play display; not refreshed when the level ends.
    engine::Ref<engine::TextLabel> _TotalScore;
    engine::Ref<engine::TextLabel> _BestScore;
    engine::Ref<engine::TextLabel> TotalScore_PauseHeader;
    // The win panel's labels.
    engine::Ref<engine::TextLabel> TotalScore_completeHeader;
    engine::Ref<engine::TextLabel> BestScore_Complete;
    engine::Ref<engine::TextLabel> TotalScore_Complete;
    engine::Ref<engine::TextLabel> Total_Score_Complete;
    engine::Ref<engine::TextLabel> EarnedCoins_Complete;
    // The fail panel's labels.
    engine::Ref<engine::TextLabel> TotalScore_FailHeader;
    engine::Ref<engine::TextLabel> BestScore_Fail;
    engine::Ref<engine::TextLabel> TotalScore_Fail;
    engine::Ref<engine::TextLabel> Total_Score_Fail;
    engine::Ref<engine::TextLabel> EarnedCoins_Fail;
    engine::Ref<engine::SceneObject> Score_panel;
    // Found at creation: the active object named "Start_Counting", with its timeline.
    engine::Ref<engine::SceneObject> startCounting;

    // Set while the player car faces against the waypoint it is heading for. Static, so the
    // follower can write it whether or not a level controller exists in the scene.
    static bool carWrongWay;

    // Settings. The store page of another game of ours, opened by "rateorchid".
    std::string rateorchidAddress = "https://store.example.com/app/sideslip-rally";
    // Cleared while a recorded run is watched: the level shows what the run earned but banks
    // nothing, raises no best score and tells analytics nothing, since nobody played.
    bool banksRun = true;

    void onCreate() override;
    void onStart() override;

    // Bound to the level's buttons, each sending its key.
    void Buttons(const std::string& BtnName);
    void GameWin();
    void LevelFail();
    // Banks the coins earned in the level and raises the best score; fills both result panels.
    void ScoreInPlayerPref();
    // Closes the free-coin box over the one result or pause panel open.
    void FreeCoin_Back();

    enum class Result { Playing, Won, Failed };
    // GameWin or LevelFail has run.
    bool levelEnded() const { return result_ != Result::Playing; }
    Result result() const { return result_; }

private:
    engine::Routine Controllsactive_Late();
    engine::Routine Recording_Late();
    // The first call ends the level with `result` and returns true; later ones return false.
    bool endLevel(Result result);
    // The recorder replays the run, a video is asked for, the controls go and scoring stops.
    void beginResult();
    engine::Timeline& startCountingTimeline() const;
    void showBalanceAndBest();

    Result result_ = Result::Playing;
};

}  // namespace game
