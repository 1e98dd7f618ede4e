// What the level run adds to a track: the tutorial, the count-in, the wrong-way notice, and the
// refusal of a level that lacks the objects its controller finds by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/Timeline.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/AdCallBacks.h"
#include "game/level/GameManager.h"
#include "game/level/Tutorial.h"
#include "game/progress/ProgressKeys.h"
#include "tests/scenes/LevelFixture.h"

namespace {

using Texts = std::vector<std::string>;

class LevelRun : public level_test::LevelFixture {
protected:
    // A copy of the shipped content in which the HUD has `change` applied to its
    // "Start_Counting" widget (null removes the widget), made the content directory.
    void useHudWith(const nlohmann::json& change) {
        editContent(hudFile, [&change](nlohmann::json& hud) {
            auto& widgets = hud["widgets"];
            for (auto it = widgets.begin(); it != widgets.end(); ++it) {
                // The first widget of that name is the one changed; the break below also keeps the
                // loop off the iterator that erase invalidated.
                if ((*it)["name"] != game::GameManager::startCountingName) continue;
                if (change.is_null()) {
                    widgets.erase(it);
                } else {
                    // Merges: an "active" of false overwrites that key and leaves the widget's
                    // others as shipped.
                    it->update(change);
                }
                break;
            }
        });
    }

    static constexpr const char* hudFile = "ui/level_hud.json";  // in the content directory
};

TEST_F(LevelRun, TheFirstLevelEverHoldsTheGameUnderTheTutorialUntilItIsTapped) {
    // No laterLevel here: the store is fresh, which is what brings the tutorial up.
    startLevel({.levelTime = 30});
    const engine::AudioSource& music = *game::Tutorial::instance->audio;
    EXPECT_TRUE(open("tutorial_button"));
    EXPECT_EQ(rt.timeScale(), 0.0f);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(store->getString(game::keys::Tutorial), "show");
    // Counts 180 frames, not game time, which stands still while the time scale is 0.
    runSeconds(3);
    EXPECT_EQ(text("TimeDisplay"), "00:29") << "the clock is held";
    EXPECT_EQ(text(game::GameManager::startCountingName), "3");

    tap("tutorial_button");
    EXPECT_FALSE(open("tutorial_button"));
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_TRUE(music.isPlaying());
    // Half a second beyond the first tick, so the clock reads 28 with room on both sides.
    runSeconds(1.5);
    EXPECT_EQ(text("TimeDisplay"), "00:28");
    EXPECT_EQ(errors(), 0u);
}

TEST_F(LevelRun, ALaterLevelShowsNoTutorialAndLeavesTheMusicPlaying) {
    laterLevel();
    startLevel();
    EXPECT_FALSE(open("tutorial_button"));
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_TRUE(game::Tutorial::instance->audio->isPlaying());
}

TEST_F(LevelRun, TheCountInShowsThreeTwoOneGoAndThenClears) {
    laterLevel();
    startLevel();
    // Begins with the text after the first frame; later entries are added on change, ending with
    // the empty text once the count-in clears.
    Texts shown{text(game::GameManager::startCountingName)};
    while (rt.time() < 6) {
        ui.runFrames(1);
        if (shown.back() != text(game::GameManager::startCountingName))
            shown.push_back(text(game::GameManager::startCountingName));
    }
    EXPECT_EQ(shown, (Texts{"3", "2", "1", "GO", ""}));
}

TEST_F(LevelRun, TheControlsFadeInOverFourSeconds) {
    laterLevel();
    startLevel();
    // Hidden from the first frame on.
    const engine::CanvasGroup& controls = *manager().controlls;
    // alphas and at grow together: each value stands beside the time it first appeared, beginning
    // with hidden at 0.
    std::vector<float> alphas{controls.alpha};
    std::vector<double> at{0};
    const double start = rt.time();
    while (rt.time() < start + 5) {
        ui.runFrames(1);
        if (controls.alpha != alphas.back()) {
            alphas.push_back(controls.alpha);
            at.push_back(rt.time() - start);
        }
    }
    // Three values mean two jumps, not a gradual ramp: 0.35 at 1.5 s and full at 4 s.
    EXPECT_EQ(alphas, (std::vector<float>{0, 0.35f, 1}));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1], 1.5, 1e-3);
    EXPECT_NEAR(at[2], 4, 1e-3);
}

TEST_F(LevelRun, TheWrongWayNoticeShowsWhileTheFlagIsSet) {
    laterLevel();
    startLevel();
    EXPECT_FALSE(open("WrongWayNotice"));
    // Set by hand in place of a car facing the wrong way; the notice must follow within one frame,
    // both on and off.
    game::GameManager::carWrongWay = true;
    ui.runFrames(1);
    EXPECT_TRUE(open("WrongWayNotice"));
    EXPECT_EQ(text("WrongWayText"), "WRONG WAY");
    game::GameManager::carWrongWay = false;
    ui.runFrames(1);
    EXPECT_FALSE(open("WrongWayNotice"));
}

// One HUD that must be refused: the test's name suffix, the change for useHudWith, and a part of
// the error's expected text.
struct MissingCountIn {
    const char* name;
    nlohmann::json change;  // null: the widget is gone
    std::string expected;
};

class LevelRefused : public LevelRun, public ::testing::WithParamInterface<MissingCountIn> {};

TEST_P(LevelRefused, WithoutAnActiveStartCountingTheLevelIsRefusedAtAssembly) {
    // Must come before startLevel, which reads the HUD while it assembles the level.
    useHudWith(GetParam().change);
    laterLevel();
    // Caught by hand to look into the error; FAIL leaves the test if nothing is thrown.
    try {
        startLevel();
        FAIL() << "the level was built";
    } catch (const engine::ContentError& e) {
        // Resolved after the switch of directory, so this is the path of the edited copy.
        EXPECT_EQ(e.file(), engine::contentPath(hudFile).string());
        EXPECT_NE(e.expected().find(GetParam().expected), std::string::npos) << e.what();
    }
    EXPECT_EQ(rt.find("GameManager"), nullptr) << "nothing of the level is left";
}

INSTANTIATE_TEST_SUITE_P(
    Hud, LevelRefused,
    ::testing::Values(
        MissingCountIn{"Removed", nullptr, "a widget named \"Start_Counting\", found none"},
        MissingCountIn{"Inactive",
                       {{"active", false}},
                       "an active widget named \"Start_Counting\" with the start-counting "
                       "timeline, found none"}),
    [](const ::testing::TestParamInfo<MissingCountIn>& c) { return c.param.name; });

// Calls the check directly on a bare runtime with two objects, without the fixture, its store or a
// HUD file.
TEST(LevelObjects, ALevelWithoutAnActiveFacadeIsRefused) {
    engine::Runtime rt;
    engine::SceneObject* facade = nullptr;
    rt.assemble([&] {
        // The count-in is in order, so a refusal can come from the facade alone.
        engine::SceneObject::create(game::GameManager::startCountingName)
            .addComponent<engine::Timeline>();
        facade = &engine::SceneObject::create(game::GameManager::adCallBacksName);
    });
    // Turns the outcome into a string, so the one scene can be checked again after each change to
    // the facade.
    const auto refusal = [&] {
        try {
            scenes::checkLevelObjects(rt, "hud.json");
        } catch (const engine::ContentError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(refusal(),
              "the level scene: expected an active object named \"AdCallBacks\" with "
              "AdCallBacks, found one without it");
    facade->addComponent<game::AdCallBacks>();
    EXPECT_EQ(refusal(), "accepted");
    // An inactive facade counts as absent: the error says none was found, though the component is
    // still there.
    facade->setActive(false);
    EXPECT_EQ(refusal(),
              "the level scene: expected an active object named \"AdCallBacks\" with "
              "AdCallBacks, found none");
}

}  // namespace
