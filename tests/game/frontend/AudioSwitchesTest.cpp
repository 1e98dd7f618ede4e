// The sound and music switches and the click player, in a small screen of their own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTestInput.h"
#include "game/frontend/Music.h"
#include "game/frontend/PlayClip.h"
#include "game/frontend/Sound.h"
#include "game/progress/ProgressKeys.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::AudioListener;
using engine::SceneObject;
namespace keys = game::keys;

// Both switches' on and off controls side by side, a music source and a click button.
struct SwitchScreen {
    // The scene is wired during assembly and one frame is run afterwards, so a test's first
    // assertion sees the state the switches took from the store. Anything a test wants stored
    // beforehand must be written before it creates a SwitchScreen.
    SwitchScreen() {
        rt.assemble([&] {
            SceneObject& canvas = SceneObject::create("Canvas");
            canvas.addComponent<engine::Canvas>();
            sound = &SceneObject::create("Sound").addComponent<game::Sound>();
            SceneObject& musicObject = SceneObject::create("Music");
            music = &musicObject.addComponent<game::Music>();
            source = &musicObject.addComponent<engine::AudioSource>();
            source->clip = engine::AudioClip::synthesised("Theme", "tone", 30);
            source->loop = true;
            music->audiosource = source;
            // Each control passes the state it stands for, and pressing it leaves that state:
            // SoundOn calls AudioController(true), after which the sound is off and SoundOff is
            // the control shown. The music pair works the same way.
            sound->SoundOn =
                &button(canvas, "SoundOn", 0, [this] { sound->AudioController(true); });
            sound->SoundOff =
                &button(canvas, "SoundOff", 1, [this] { sound->AudioController(false); });
            music->MusicOn =
                &button(canvas, "MusicOn", 2, [this] { music->AudioController(true); });
            music->MusicOff =
                &button(canvas, "MusicOff", 3, [this] { music->AudioController(false); });
            // The handler reads clicks through this when the button is tapped, not when it is
            // created, so it can be registered while clicks is still null.
            SceneObject& click =
                button(canvas, "ClickButton", 4, [this] { clicks->PressedSound(); });
            clickSource = &click.addComponent<engine::AudioSource>();
            clicks = &click.addComponent<game::PlayClip>();
            clicks->clip = engine::AudioClip::synthesised("Click", "click", 0.2);
        });
        ui.runFrames(1);
    }
    SceneObject& button(SceneObject& canvas, const char* name, int slot,
                        std::function<void()> click) {
        SceneObject& o = SceneObject::create(name);
        o.transform().setParent(&canvas.transform(), false);
        auto& rect = o.addComponent<engine::UiRect>();
        rect.anchor = {0, 0};
        // Slots are 150 apart, from x = 100 for slot 0 to x = 700 for slot 4. Give each button its
        // own slot, or two would lie on top of each other and a tap could reach the wrong one.
        rect.anchoredPosition = {100.0f + 150.0f * static_cast<float>(slot), 100};
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>().onClick.addCall(std::move(click));
        return o;
    }
    // The controls exist from assembly on, so null here means switched off, not absent. A misspelt
    // name would read as hidden too.
    bool shown(const char* name) const { return rt.find(name) != nullptr; }

    engine::Runtime rt;
    // Built from rt, so it must stay declared after it: members are initialised in declaration
    // order and destroyed in reverse.
    engine::UiTestInput ui{rt};
    game::Sound* sound = nullptr;
    game::Music* music = nullptr;
    game::PlayClip* clicks = nullptr;
    engine::AudioSource* source = nullptr;
    engine::AudioSource* clickSource = nullptr;
};

class AudioSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<engine::ProgressStore>(dir.path());
        engine::ProgressStore::setCurrent(store.get());
    }
    // Declared before store so that the store is destroyed first, while its directory still
    // exists.
    test::TempDirectory dir;
    std::unique_ptr<engine::ProgressStore> store;
};

TEST_F(AudioSwitches, AFreshInstallHasSoundOnAndMusicPlaying) {
    SwitchScreen s;
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_TRUE(s.shown("SoundOn"));
    EXPECT_FALSE(s.shown("SoundOff"));
    EXPECT_TRUE(s.shown("MusicOn"));
    EXPECT_FALSE(s.shown("MusicOff"));
    EXPECT_EQ(game::Sound::instance.tryGet(), s.sound);
}

TEST_F(AudioSwitches, SoundOffThenMusicOnPlaysTheMusicSilently) {
    SwitchScreen s;
    s.ui.tap("SoundOn");  // the control shown while on switches off
    // Turns the music off while the sound is already off; the tap on MusicOff then brings it back.
    // The source plays although the listener is paused, so the two switches are independent: Audio
    // stays 0 while Music becomes 1.
    s.ui.tap("MusicOn");
    EXPECT_FALSE(s.source->isPlaying());
    s.ui.tap("MusicOff");
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_EQ(store->getInt(keys::Audio), 0);
    EXPECT_EQ(store->getInt(keys::Music), 1);
    EXPECT_TRUE(s.shown("SoundOff"));
    EXPECT_TRUE(s.shown("MusicOn"));
    s.ui.tap("SoundOff");
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_EQ(store->getInt(keys::Audio), 1);
}

TEST_F(AudioSwitches, ARestartAppliesTheStoredSwitches) {
    store->setInt(keys::Music, 0);
    store->setInt(keys::Audio, 0);
    SwitchScreen s;
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_TRUE(s.shown("MusicOff"));
    EXPECT_FALSE(s.shown("MusicOn"));
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_TRUE(s.shown("SoundOff"));
}

TEST_F(AudioSwitches, TwoQuickClicksSoundTogether) {
    SwitchScreen s;
    s.ui.tap("ClickButton");
    // No wait separates the taps, so the second click starts while the 0.2 s clip of the first is
    // still sounding and must add to it, not replace it.
    s.ui.tap("ClickButton");
    EXPECT_EQ(s.clickSource->oneShotCount(), 2);
}

}  // namespace
