#pragma once
// The start scene's menu: it switches the menu's panels through one string-keyed button
// handler, shows the coin balance on four labels, applies and stores the graphics quality and
// the steering-sensitivity slider, asks before quitting and plays the click sound. The garage
// and level selection use its panels through its shared instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game {

class MainMenu : public engine::Behaviour {
public:
    static engine::Ref<MainMenu> instance;  // set at creation

    // Designer-set panels ("open" means active in the hierarchy).
    engine::Ref<engine::SceneObject> MainMenu_;
    engine::Ref<engine::SceneObject> LevelSelection_;
    engine::Ref<engine::SceneObject> Setting_;
    engine::Ref<engine::SceneObject> Customize_;  // holds the paint, tyre and rim sub-panels
    engine::Ref<engine::SceneObject> ColorsPanel_;
    engine::Ref<engine::SceneObject> TyresPanle_;
    engine::Ref<engine::SceneObject> Loading;          // shown by content, never by the code
    engine::Ref<engine::SceneObject> garagecuztomize;  // garage backdrop while customising
    engine::Ref<engine::SceneObject> QiutPanel;        // the quit question
    engine::Ref<engine::SceneObject> FreeCoinBox;
    engine::Ref<engine::SceneObject> Rim_Panel;
    engine::Ref<engine::SceneObject> NotEnoughMoney;  // opened by every buy button
    engine::Ref<engine::SceneObject> Achievements;
    engine::Ref<engine::SceneObject> Garage;
    engine::Ref<engine::TextLabel> TotalScore_MainMenu;
    engine::Ref<engine::TextLabel> TotalScore_LevelSelection;
    engine::Ref<engine::TextLabel> TotalScore_Setting;
    engine::Ref<engine::TextLabel> TotalScore_Customize;
    engine::Ref<engine::Slider> sensitivity;
    std::shared_ptr<engine::AudioClip> clip;                 // the click
    std::vector<engine::Ref<engine::TextLabel>> totaltexts;  // not read

    // Settings. The store page of another game of ours, opened by "crossadd".
    std::string crossPromotionAddress = "https://sideslip.example/store/more-games";
    // The engine quality level of a first start (stored as level + 1). A window that measures
    // what the machine affords may raise it before the menu is created.
    int firstRunQualityLevel = 0;

    void onCreate() override;
    void onStart() override;

    // Bound to controls: the buttons send their key, the quality buttons a 1-based quality,
    // the slider's change calls EditSensitivity.
    void buttons(const std::string& button_Name);
    void ChangeTotalScore();
    void ActivePanel_FreeBox();
    void FreeCoin_back();
    void QualitySetting(int quality);
    void EditSensitivity();
    void PressedSound();

private:
    void applyStoredQuality();
    void restoreSensitivity();
    void closeNotEnoughMoney();  // "OK"
    // The free-coin box sits over one of these when it is open alone.
    std::vector<engine::Ref<engine::SceneObject>> basePanels() const;
    static bool alone(const engine::Ref<engine::SceneObject>& panel,
                      const std::vector<engine::Ref<engine::SceneObject>>& all);

    engine::Ref<engine::AudioSource> audio;  // on the menu's own object, found at start
};

}  // namespace game
