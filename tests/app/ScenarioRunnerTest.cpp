/*
 * Runs whole scenarios against a small scene of probe widgets and checks the exit status, the
 * printed report and what the widgets recorded. The fixture opens a store in a temporary
 * directory, makes it the current one and registers two scenes; run() then hands the scenario text
 * to app::runScenarioText, which plays it on that runtime. The probes leave their findings in
 * ProbeScene or in themselves, and the tests read them after the run. A table of cases covers
 * outcomes and messages; the tests after it cover exact frames, drag positions and held keys.
 */
#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptRun.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::SceneObject;

// Writes "<frame> <object> <event> <pointer>" for every pointer event it takes, and the
// positions of its drags.
class PointerProbe : public engine::Behaviour, public engine::PointerHandler {
public:
    // The log belongs to the caller and has to outlive the events. PadA and PadB get the same one,
    // so it also shows the order of events between them.
    explicit PointerProbe(std::vector<std::string>& log) : log_(&log) {}
    void onPointerDown(const engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { note("up", e); }
    void onDrag(const engine::PointerEvent& e) override { drags.push_back(e.position); }

    // Positions as the events carry them, in screen pixels and not in canvas units.
    std::vector<engine::Vector2> drags;

private:
    // Takes the frame number from the runtime at the moment of the event: "4 PadB down 1" is
    // pointer 1 going down on PadB in frame 4.
    void note(const char* what, const engine::PointerEvent& e) {
        log_->push_back(std::to_string(sceneObject().runtime().frameCount()) + " " + name() + " " +
                        what + " " + std::to_string(e.pointerId));
    }
    std::vector<std::string>* log_;
};

// Counts the frames in which space is held.
class KeyProbe : public engine::Behaviour {
public:
    // Rises by one in each update with the key down, so after the run it equals the length of the
    // hold in frames.
    int framesHeld = 0;
    void onUpdate() override {
        if (sceneObject().runtime().service<engine::InputState>().key(engine::KeyCode::space))
            ++framesHeld;
    }
};

// Shows the stored "CurrentCar" as it was when the scene was created.
class StoreEcho : public engine::Component {
public:
    // Reads the store once, so a later change of the key does not show.
    // LeadingSetsComeBeforeTheSceneIsCreated rests on this: the label says "3" only if the set
    // step was applied before the scene was made.
    void onCreate() override {
        sceneObject().getComponent<engine::TextLabel>()->text =
            std::to_string(engine::ProgressStore::current().getInt("CurrentCar"));
    }
};

// Activates an object once the scene runs: a scene may not be built with two active objects of
// one name, but the game can still end up with two while it plays.
class ActivateOnStart : public engine::Behaviour {
public:
    // Has to be set before onStart() runs, which uses it without a check.
    engine::Ref<SceneObject> target;
    void onStart() override { target->setActive(true); }
};

// A scene of widgets for every way a scenario can go right or wrong.
struct ProbeScene {
    // Set by the fixture before the scene is built; EventButton appends to the analytics file in
    // it.
    std::filesystem::path dataDir;
    std::vector<std::string> log;
    // This and `keys` are null until build() has run. They point at components of the scene, so
    // they are good only while it exists.
    PointerProbe* padA = nullptr;
    KeyProbe* keys = nullptr;

    // With the anchor at {0, 0}, `centre` is measured from the canvas corner in canvas units.
    // Widgets are 80 units wide and high and the centres in build() are at least 200 apart, so
    // none overlap and a touch meant for one cannot land on another.
    SceneObject& widget(const std::string& name, engine::Vector2 centre, SceneObject& canvas) {
        SceneObject& o = SceneObject::create(name);
        o.transform().setParent(&canvas.transform(), false);
        auto& rect = o.addComponent<engine::UiRect>();
        rect.anchor = {0, 0};
        rect.anchoredPosition = centre;
        rect.size = {80, 80};
        o.addComponent<engine::Image>();
        return o;
    }

    void button(const std::string& name, engine::Vector2 centre, SceneObject& canvas,
                std::function<void()> click) {
        widget(name, centre, canvas).addComponent<engine::Button>().onClick.addCall(click);
    }

    // Runs when the Probe scene is created. The scenario cases find these objects by name, so
    // renaming or moving one changes what the cases meet.
    void build() {
        SceneObject& canvas = SceneObject::create("Canvas");
        canvas.addComponent<engine::Canvas>();
        padA = &widget("PadA", {200, 200}, canvas).addComponent<PointerProbe>(log);
        widget("PadB", {400, 200}, canvas).addComponent<PointerProbe>(log);
        button("QuitButton", {600, 200}, canvas, [] { engine::Application::quit(); });
        button("ErrorButton", {800, 200}, canvas, [] { engine::Log::error("the probe broke"); });
        // The unnamed stream is closed at the end of the statement, so the line is in the file
        // before a later step reads it. The event names no level, which is what
        // AnalyticsOfOneLevel expects to be told.
        button("EventButton", {1000, 200}, canvas, [this] {
            std::ofstream(dataDir / "analytics.jsonl", std::ios::app) << "{\"event\":\"probe\"}\n";
        });
        // Starts with a number and goes on with a unit: bounds and `equals` read it as 45, while a
        // comparison with a plain text needs the whole "45 km/h".
        widget("Speed", {200, 500}, canvas).addComponent<engine::TextLabel>().text = "45 km/h";
        SceneObject& echo = widget("StoreEcho", {400, 500}, canvas);
        // The label goes on first, because StoreEcho looks it up in onCreate() and writes to it.
        echo.addComponent<engine::TextLabel>();
        echo.addComponent<StoreEcho>();
        // Exists but is inactive: holding it gives status 1, whereas a name that no object has
        // gives 2.
        widget("Hidden", {600, 500}, canvas).setActive(false);
        widget("Twin", {800, 500}, canvas);
        // Inactive while the scene is built, then switched on by ActivateOnStart, after which
        // "Twin" names two active objects. DoubledActiveName waits 0.1 s before its tap so that
        // this has happened.
        SceneObject& secondTwin = widget("Twin", {1000, 500}, canvas);
        secondTwin.setActive(false);
        // Made without widget(), so it has no UiRect; NotAWidget taps it for that reason.
        keys = &SceneObject::create("Keys").addComponent<KeyProbe>();
        keys->sceneObject().addComponent<ActivateOnStart>().target = &secondTwin;
    }
};

// GoogleTest makes a new fixture for each test, so every scenario has its own directory, store,
// runtime and probes, and nothing it writes reaches the next one.
class ScenarioRun : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<engine::ProgressStore>(dir.path());
        // StoreEcho reads through ProgressStore::current(), so this has to be set before a scene
        // is created.
        engine::ProgressStore::setCurrent(store.get());
        probe.dataDir = dir.path();
        // An earlier run's event: never this run's.
        std::ofstream(dir.path() / "analytics.jsonl") << "{\"event\":\"old\"}\n";
        // The order of the two calls gives the indices the cases use: Probe is 0 and Other is 1,
        // which makes 5 and 7 scenes that do not exist. A scenario that names no scene starts in
        // Probe.
        runtime.scenes().add("Probe", [this] { probe.build(); });
        runtime.scenes().add("Other", [] {});
    }

    // "probe.json" is the file name the messages carry. The rate of 60 turns seconds into frames,
    // so a wait of 1 s is 60 frames.
    app::ScriptOutcome run(const std::string& text) {
        return app::runScenarioText(text, "probe.json", runtime, *store, 60);
    }

    // Members are destroyed in reverse order: the runtime goes before the store, and the store
    // before the directory that holds its files.
    test::TempDirectory dir;
    std::unique_ptr<engine::ProgressStore> store;
    engine::Runtime runtime;
    ProbeScene probe;
};

// A status of 0 is a pass or a game that quit, 1 a scenario that ran into a failed check or a
// widget it could not use, and 2 one that is itself wrong, such as bad JSON or a name nothing has.
struct RunCase {
    const char* name;
    std::string scenario;
    int status;
    std::string mentions;  // in what the run prints
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the same fixture, so the table and the plain tests below run on identical
// scenes.
class ScenarioOutcomes : public ScenarioRun, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ScenarioOutcomes, GiveTheirStatusAndSayWhy) {
    const app::ScriptOutcome outcome = run(GetParam().scenario);
    // The two streams are joined so that a case need not say which of them carries its message;
    // the text is also shown when a check fails.
    const std::string printed = outcome.err + outcome.out;
    EXPECT_EQ(outcome.exitStatus, GetParam().status) << printed;
    EXPECT_NE(printed.find(GetParam().mentions), std::string::npos) << printed;
}

// Several cases come in pairs that differ in one thing, such as ErrorButton with and without
// allowErrors. In StoreEqualsTheNumberALabelShows, Speed reads as 45 and plus 1 gives the stored
// 46. UntilTimesOut gives up after 0.5 s, 30 frames. In the quitting case the wait takes 6 frames
// and the tap 2, one down and one up, which makes the 8 frames reported; the tap counts as run and
// the two steps after it are listed as left.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioOutcomes,
    ::testing::Values(
        RunCase{"Passes", R"({"steps": [{"wait": 1}]})", 0,
                "scenario probe.json: passed: 1 of 1 steps run, 60 frames, 1.00 s of game time"},
        RunCase{"BadJson", "{\"steps\": [\n{\"wait\": 1},]}", 2,
                "probe.json:2: expected a value, found ']'"},
        RunCase{"UnknownStep", R"({"steps": [{"fly": {}}]})", 2,
                "probe.json:1: unknown step \"fly\""},
        RunCase{"AutoplayNeedsALevel", R"({"steps": [{"autoplay": {"timeout": 1}}]})", 1,
                "step 1 (autoplay): no level is loaded (scene \"Probe\""},
        RunCase{"AutoplayEndsOnlyAtTheLevelEnd", R"({"steps": [{"autoplay": {"until": "win"}}]})",
                2, "probe.json:1: \"until\" of \"autoplay\" must be \"level_end\""},
        RunCase{"StoreEqualsTheNumberALabelShows",
                R"({"steps": [{"set": {"store": {"TotalScore_": 46}}},
                              {"expect": {"store": {"TotalScore_":
                                  {"equals": {"text": "Speed", "plus": 1}}}}}]})",
                0, "passed"},
        RunCase{"TextEqualsAStoreKeyAndSaysWhatItRead",
                R"({"steps": [{"set": {"store": {"TotalScore_": 46}}},
                              {"expect": {"text": {"Speed": {"equals": {"store": "TotalScore_"}}}}}]})",
                1,
                "text \"Speed\": expected equal to the store's \"TotalScore_\" (46), found "
                "\"45 km/h\""},
        RunCase{
            "EqualsALabelNothingHas",
            R"({"steps": [{"expect": {"store": {"TotalScore_": {"equals": {"text": "Nobody"}}}}}]})",
            2, "(\"Nobody\": no object named \"Nobody\" in the loaded scenes), found absent"},
        RunCase{"AnalyticsOfOneLevel",
                R"({"steps": [{"tap": "EventButton"},
                              {"expect": {"analytics": {"events": ["probe"], "level": 1}}}]})",
                1, "analytics: expected every event for level 1, found \"probe\" naming no level"},
        RunCase{"ReplayingNeedsARecorder", R"({"steps": [{"expect": {"replaying": false}}]})", 1,
                "replaying: no loaded scene has a replay recorder"},
        RunCase{"UnknownWidget", R"({"steps": [{"tap": "Nobody"}]})", 2,
                "probe.json:1: step 1 (tap): no object named \"Nobody\" in the loaded scenes"},
        RunCase{"DoubledActiveName", R"({"steps": [{"wait": 0.1}, {"tap": "Twin"}]})", 1,
                "step 2 (tap): 2 active objects are named \"Twin\""},
        RunCase{"InactiveWidget", R"({"steps": [{"hold": "Hidden", "for": 1}]})", 1,
                "\"Hidden\" is inactive"},
        RunCase{"NotAWidget", R"({"steps": [{"tap": "Keys"}]})", 2, "\"Keys\" is not a widget"},
        RunCase{"FailedExpectPrintsExpectedAndFound",
                R"({"steps": [{"expect": {"text": {"Speed": {"min": 50}}}}]})", 1,
                "step 1 (expect): expectation failed:\n"
                "  text \"Speed\": expected at least 50, found \"45 km/h\""},
        RunCase{"TextReadsTheNumberItBeginsWith",
                R"({"steps": [{"expect": {"text": {"Speed": {"min": 45, "max": 45}},
                                          "active": ["PadA"], "inactive": ["Hidden"]}}]})",
                0, "passed"},
        RunCase{"EveryFailedPartIsListed",
                R"({"steps": [{"expect": {"text": {"Speed": "45"}, "inactive": ["PadA"],
                                          "active": ["Hidden"]}}]})",
                1,
                "  active \"Hidden\": \"Hidden\" is inactive\n"
                "  inactive \"PadA\": it is active\n"
                "  text \"Speed\": expected \"45\", found \"45 km/h\""},
        RunCase{"AnErrorLineFailsTheRun", R"({"steps": [{"tap": "ErrorButton"}, {"wait": 1}]})", 1,
                "step 1 (tap): an error line was logged: the probe broke"},
        RunCase{"AllowErrorsLetsTheStepLogOne",
                R"({"steps": [{"tap": "ErrorButton", "allowErrors": true}, {"wait": 1}]})", 0,
                "passed: 2 of 2 steps run"},
        RunCase{"StoreSetReadsBack",
                R"({"steps": [{"set": {"store": {"TotalScore_": 5000}}},
                              {"expect": {"store": {"TotalScore_": 5000}}}]})",
                0, "passed"},
        RunCase{"LeadingSetsComeBeforeTheSceneIsCreated",
                R"({"steps": [{"set": {"store": {"CurrentCar": 3}}},
                              {"expect": {"text": {"StoreEcho": "3"}}}]})",
                0, "passed"},
        RunCase{"NullMeansAbsent",
                R"({"steps": [{"set": {"store": {"tutorial": "show"}}},
                              {"expect": {"store": {"tutorial": null}}}]})",
                1, "store \"tutorial\": expected absent, found \"show\""},
        RunCase{"StoreBounds",
                R"({"steps": [{"set": {"store": {"CurrentCar": 3}}},
                              {"expect": {"store": {"CurrentCar": {"max": 2}}}}]})",
                1, "store \"CurrentCar\": expected at most 2, found 3"},
        RunCase{"UnknownStoreKey", R"({"steps": [{"expect": {"store": {"TotalScore": 5000}}}]})", 2,
                "probe.json:1: unknown store key \"TotalScore\""},
        RunCase{"UntilTimesOut",
                R"({"steps": [{"until": {"active": ["Hidden"]}, "timeout": 0.5}]})", 1,
                "step 1 (until): not so within 0.5 s (30 frames); at the end:\n"
                "  active \"Hidden\": \"Hidden\" is inactive"},
        RunCase{"UntilForANameNothingHas",
                R"({"steps": [{"until": {"active": ["Nobody"]}, "timeout": 0.1}]})", 2,
                "no object named \"Nobody\""},
        RunCase{"WrongScene", R"({"steps": [{"expect": {"scene": "Other"}}]})", 1,
                "scene: expected \"Other\", found 0 \"Probe\""},
        RunCase{"NoSuchScene", R"({"steps": [{"expect": {"scene": 5}}]})", 2,
                "scene: the build has no scene 5"},
        RunCase{"StartsInTheNamedScene",
                R"({"scene": "Other", "steps": [{"expect": {"scene": 1}}]})", 0, "passed"},
        RunCase{"NoSuchStartScene", R"({"scene": 7, "steps": []})", 2,
                "probe.json:1: the start scene: the build has no scene 7 (it has 0 to 1)"},
        RunCase{"AnalyticsOfThisRunOnly",
                R"({"steps": [{"tap": "EventButton"}, {"tap": "EventButton"},
                              {"expect": {"analytics": ["probe", "probe"]}},
                              {"expect": {"analytics": {"contains": ["probe"]}}}]})",
                0, "passed"},
        RunCase{"AnalyticsPrintsWhatWasWritten",
                R"({"steps": [{"tap": "EventButton"},
                              {"expect": {"analytics": {"contains": ["old", "probe"]}}}]})",
                1, "analytics: expected these among them [\"old\", \"probe\"], found [\"probe\"]"},
        RunCase{
            "QuittingEndsTheRunAndListsWhatIsLeft",
            R"({"steps": [{"wait": 0.1}, {"tap": "QuitButton"}, {"wait": 1}, {"expect": {"scene": 1}}]})",
            0,
            "the game quit during step 2 (line 1, tap); steps left unrun: step 3 (line 1, "
            "wait), step 4 (line 1, expect)\n"
            "scenario probe.json: quit: 2 of 4 steps run, 8 frames"}),
    [](const auto& c) { return std::string(c.param.name); });

// Each finger has its own pointer id, counted from 0 within the step, so PadA is 0 and PadB 1 in
// both steps. In the second step 0.02 s is 1.2 frames and becomes one: both go down in frame 8 and
// up in frame 9.
TEST_F(ScenarioRun, FingersOfOneStepGoDownTogetherOrOnTheirOwnTimes) {
    // Frame numbers count from 1: PadA goes down in the step's first frame, PadB (the tap
    // 3 frames in) in the fourth; a 0.1 s hold at 60 fps is 6 frames down, up in the seventh.
    const app::ScriptOutcome outcome = run(R"({"steps": [
        {"hold": "PadA", "for": 0.1, "during": [{"tap": "PadB", "after": 0.05}]},
        {"hold": ["PadA", "PadB"], "for": 0.02}
    ]})");
    // Fatal, so a scenario that failed shows its own message instead of a confusing difference in
    // the log.
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(probe.log, (std::vector<std::string>{"1 PadA down 0", "4 PadB down 1", "5 PadB up 1",
                                                   "7 PadA up 0", "8 PadA down 0", "8 PadB down 1",
                                                   "9 PadA up 0", "9 PadB up 1"}));
}

// The drag ends at (230, 210) in canvas units, which doubles to (460, 420) in pixels. Only the
// last position is compared, so the points passed on the way are left open.
TEST_F(ScenarioRun, DragPointsAreCanvasUnitsWhateverTheScreenSize) {
    // A screen twice the reference: one canvas unit is two pixels.
    engine::Screen::setSize(2560, 1440);
    const app::ScriptOutcome outcome = run(R"({"steps": [
        {"drag": "PadA", "from": [190, 200], "to": [230, 210], "for": 0.05}
    ]})");
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(probe.log.front(), "1 PadA down 0");
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(probe.padA->drags.empty());
    EXPECT_EQ(probe.padA->drags.back(), (engine::Vector2{460, 420}));
}

// Steps are measured in frames and not in scaled game time. If they followed the time scale, a
// scenario could never get past a wait while the game is paused.
TEST_F(ScenarioRun, KeysAreHeldForTheirFramesEvenAtTimeScaleZero) {
    runtime.setTimeScale(0);
    const app::ScriptOutcome outcome = run(R"({"steps": [{"key": "space", "for": 0.05},
                                                         {"wait": 0.5}]})");
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    // 0.05 s at 60 frames a second is 3 frames.
    EXPECT_EQ(probe.keys->framesHeld, 3);
    // The key is down for 3 frames and comes up in a fourth, and the wait of 0.5 s adds 30, which
    // makes 34.
    EXPECT_NE(outcome.out.find("34 frames"), std::string::npos) << outcome.out;
}

}  // namespace
