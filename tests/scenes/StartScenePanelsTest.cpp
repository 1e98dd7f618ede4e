// The shipped start scene's screens and overlays, through taps on a real store: the
// not-enough-coins message over the garage and customisation, the free-coin box and the quit
// question, "Back" from level selection, the sound and music switches, and the banner.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "game/progress/ProgressKeys.h"
#include "tests/scenes/StartSceneRun.h"

namespace {

using start_test::StartSceneRun;
namespace keys = game::keys;

using StartScreens = StartSceneRun;

TEST_F(StartScreens, OkWithTheGarageAndCustomisationOpenClosesBothMessageAndCustomisation) {
    store->setFloat(keys::TotalScore, 100);
    start();
    taps({"PlayButton", "SaprayButton_Garage"});
    ASSERT_TRUE(open("Garage"));
    ASSERT_TRUE(open("Customize_"));
    tap("LockButton7");
    ASSERT_TRUE(open("NotEnoughMoney"));

    tap("OKButton");
    // The first test closes customisation, so the second no longer opens it again.
    EXPECT_FALSE(open("NotEnoughMoney"));
    EXPECT_FALSE(open("Customize_"));
    EXPECT_TRUE(open("Garage"));
    EXPECT_FALSE(open("MainMenu_"));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScreens, OkOverCustomisationAloneKeepsCustomisationOpen) {
    store->setFloat(keys::TotalScore, 100);
    start();
    taps({"PlayButton", "Customize_Button", "SaprayButton", "LockButtons0", "OKButton"});
    EXPECT_FALSE(open("NotEnoughMoney"));
    EXPECT_TRUE(open("Customize_"));
    EXPECT_TRUE(open("ColorsPanel_"));
    EXPECT_FALSE(open("Garage"));
}

TEST_F(StartScreens, TheFreeCoinBoxClosesOnlyOverABasePanelOpenAlone) {
    start();
    tap("FreeCoinButton");
    ASSERT_TRUE(open("FreeCoinBox"));
    tap("PlayButton");  // the box is not modal: the garage opens behind it
    ASSERT_TRUE(open("Garage"));
    tap("NOButton");
    EXPECT_TRUE(open("FreeCoinBox"));  // no base panel is open alone

    tap("BackgarageButton");
    tap("NOButton");
    EXPECT_FALSE(open("FreeCoinBox"));
    EXPECT_TRUE(open("MainMenu_"));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScreens, NoClosesTheQuitQuestionAndNOTheFreeCoinBox) {
    start();
    taps({"QuitButton", "FreeCoinButton"});
    ASSERT_TRUE(open("QiutPanel"));
    ASSERT_TRUE(open("FreeCoinBox"));
    tap("NoButton");
    EXPECT_FALSE(open("QiutPanel"));
    EXPECT_TRUE(open("FreeCoinBox"));
    tap("NOButton");
    EXPECT_FALSE(open("FreeCoinBox"));
    EXPECT_FALSE(rt->quitRequested());
}

TEST_F(StartScreens, BackFromLevelSelectionBeforeTheGarageWasEverOpenedLogsNothing) {
    start();
    tap("PlayGButton");
    ASSERT_TRUE(open("LevelSelection_"));
    tap("BackButton");
    EXPECT_TRUE(open("MainMenu_"));
    EXPECT_FALSE(open("LevelSelection_"));
    EXPECT_FALSE(open("Garage"));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScreens, MusicSwitchedOnUnderSoundOffPlaysSilentlyAndStaysOffAfterARestart) {
    start();
    const auto music = [this] { return object("Music").getComponent<engine::AudioSource>(); };
    ASSERT_TRUE(music()->isPlaying());
    taps({"SettingButton", "SoundOn", "MusicOn", "MusicOff"});
    EXPECT_TRUE(engine::AudioListener::paused());
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_TRUE(open("SoundOff"));
    EXPECT_TRUE(open("MusicOn"));

    store->setInt(keys::Music, 0);
    restart();
    EXPECT_FALSE(music()->isPlaying());
    tap("SettingButton");
    EXPECT_TRUE(open("MusicOff"));
    EXPECT_FALSE(open("MusicOn"));
}

TEST_F(StartScreens, AWatchedVideoPaysAndClosingTheBoxShowsTheNewBalance) {
    start();
    ui->runFrames(4 * 60);  // the video service initialises and loads the rewarded video
    taps({"FreeCoinButton", "ShowRewardedVideoButton"});
    ui->runFrames(16 * 60);  // the whole video
    EXPECT_EQ(store->getFloat(keys::TotalScore), 15000.0f);
    EXPECT_EQ(text("TotalScore_MainMenu"), "10000");  // the reward refreshes no label
    tap("NOButton");
    EXPECT_EQ(balanceLabels(), std::vector<std::string>(4, "15000"));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StartScreens, NoWidgetReachesIntoTheBannerStrip) {
    start();
    // Open every screen once, so that each widget is laid out where it shows.
    for (const char* panel : {"Garage", "Customize_", "ColorsPanel_", "LevelSelection_", "Setting_",
                              "QiutPanel", "FreeCoinBox", "NotEnoughMoney", "Achievements"})
        object(panel).setActive(true);
    constexpr float stripBottom = 720 - 72;  // canvas units: the banner is 64 high
    for (const auto& o : rt->objects()) {
        const auto* rect = o->getComponent<engine::UiRect>();
        if (!o->activeInHierarchy() || !rect || o->persistent()) continue;
        if (!o->getComponent<engine::UiGraphic>()) continue;  // groups draw nothing
        const float top = rect->screenCentre().y / rect->screenScale() + rect->size.y / 2;
        EXPECT_LE(top, stripBottom) << o->name();
    }
}

TEST_F(StartScreens, TheBannerShowsWhileTheMainPanelIsOpen) {
    start();
    ui->runFrames(90);  // the mediation service initialises and makes the banner
    EXPECT_TRUE(open("AdBanner"));
    tap("PlayButton");
    EXPECT_FALSE(open("AdBanner"));
    tap("BackgarageButton");
    EXPECT_TRUE(open("AdBanner"));
    taps({"PlayGButton", "selectButton"});  // off into a level
    EXPECT_FALSE(open("AdBanner"));
}

}  // namespace
