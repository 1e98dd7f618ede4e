// The monkey's checks must see what they are there for; a check that never fires would let
// every seed pass.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"
#include "scenes/BuildScenes.h"
#include "tests/reliability/monkey/LoadedSceneCheck.h"
#include "tests/reliability/monkey/Monkey.h"
#include "tests/reliability/monkey/ProgressWatch.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace keys = game::keys;

// Both steps run on one store and are judged by one ProgressWatch, so the second check still
// remembers the unlocks that `before` left.
struct StoreCase {
    const char* name;
    std::function<void(engine::ProgressStore&)> before;  // checked first, must pass
    std::function<void(engine::ProgressStore&)> after;   // then this, checked again
    const char* failure;                                 // part of the message; empty: passes
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgressWatchCase : public ::testing::TestWithParam<StoreCase> {};

TEST_P(ProgressWatchCase, Reports) {
    test::TempDirectory dir;
    engine::ProgressStore store(dir.path());
    monkey::ProgressWatch watch;
    GetParam().before(store);
    // Besides proving the start is accepted, this call records the unlocks the second check
    // compares against. Without it a deleted car could not be noticed as lost.
    ASSERT_EQ(watch.check(store), std::nullopt);
    GetParam().after(store);
    const std::optional<std::string> wrong = watch.check(store);
    const std::string expected = GetParam().failure;
    if (expected.empty()) {
        EXPECT_EQ(wrong, std::nullopt);
    } else {
        ASSERT_TRUE(wrong.has_value());
        EXPECT_NE(wrong->find(expected), std::string::npos) << *wrong;
    }
}

// Leaves the store fresh, so the balance falls back to the default and the watch remembers no
// unlocks.
const auto nothing = [](engine::ProgressStore&) {};
// One unlock each from three families, all inside their ranges: "Car3", "Color2" and "Level4". The
// two loss cases below each take one of them back.
const auto earned = [](engine::ProgressStore& s) {
    s.setInt(keys::Car(3), 1);
    s.setInt(keys::Color(2), 1);
    s.setInt(keys::Level(4), 1);
};

INSTANTIATE_TEST_SUITE_P(
    Stores, ProgressWatchCase,
    ::testing::Values(
        StoreCase{"MoreUnlocksAndASpentBalance", earned,
                  [](engine::ProgressStore& s) {
                      // Car 10 is the last index that passes, since the case with Car 11 below is
                      // reported; the two pin the upper edge of the roster.
                      s.setInt(keys::Car(10), 1);
                      // Exactly 0 is the lowest balance accepted, as only values below 0 are
                      // reported. Money may go down, while unlocks may not.
                      s.setFloat(keys::TotalScore, 0);
                  },
                  ""},
        StoreCase{"ANegativeBalance", nothing,
                  [](engine::ProgressStore& s) { s.setFloat(keys::TotalScore, -1); },
                  "the balance is"},
        StoreCase{"ACarPastTheRoster", nothing,
                  [](engine::ProgressStore& s) { s.setInt(keys::Car(11), 1); }, "\"Car11\""},
        StoreCase{"ASwatchNumberedZero", nothing,
                  [](engine::ProgressStore& s) { s.setInt(keys::Color(0), 1); }, "\"Color0\""},
        StoreCase{"ALostCar", earned, [](engine::ProgressStore& s) { s.deleteKey(keys::Car(3)); },
                  "\"Car3\" was lost"},
        StoreCase{"ASwatchLockedAgain", earned,
                  [](engine::ProgressStore& s) { s.setInt(keys::Color(2), 0); },
                  "\"Color2\" was lost"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LoadedSceneCheck, PassesTheStartSceneAndCatchesWhatAnotherSceneLeftBehind) {
    test::TempDirectory dir;
    engine::ProgressStore store(dir.path());
    // The store is made current before the runtime exists and stays so until the inner block has
    // destroyed the runtime. Clearing it earlier would leave the runtime's teardown without a
    // current store.
    engine::ProgressStore::setCurrent(&store);
    {
        engine::Runtime rt;
        scenes::registerScenes(rt);
        rt.loadSceneNow(scenes::startSceneIndex);
        rt.runFrames(2);
        // Passing here first shows that the later report comes from the added object and not from
        // the start scene itself.
        EXPECT_EQ(monkey::checkOneSceneLoaded(rt), std::nullopt);
        rt.createObject("GameManager");  // as if a level had stayed
        const auto wrong = monkey::checkOneSceneLoaded(rt);
        ASSERT_TRUE(wrong.has_value());
        EXPECT_NE(wrong->find("\"GameManager\""), std::string::npos) << *wrong;
    }
    engine::ProgressStore::setCurrent(nullptr);
}

// A failing seed is only worth its reproduce command if the same seed plays the same game.
TEST(Monkey, TheSameSeedPlaysTheSameRun) {
    // Each call gets its own directory, so the second run does not start from the progress the
    // first one saved. The temporary Monkey is destroyed at the end of the return statement,
    // before the directory goes.
    auto play = [] {
        test::TempDirectory dir;
        return monkey::Monkey(5, 400, dir.path()).run();
    };
    const monkey::MonkeyResult first = play();
    const monkey::MonkeyResult second = play();
    // The message dereferences the optional, which is fine because GoogleTest evaluates the
    // streamed part only when the assertion fails, that is when a failure text exists.
    ASSERT_FALSE(first.failure.has_value()) << *first.failure;
    EXPECT_EQ(first.events, 400);
    // Frames, launches, quits, unlocks and ads are totals over the whole run, so a run that drifts
    // apart midway is likely to differ in at least one.
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.launches, first.launches);
    EXPECT_EQ(second.quits, first.quits);
    EXPECT_EQ(second.unlocks, first.unlocks);
    EXPECT_EQ(second.adsShown, first.adsShown);
}

}  // namespace
