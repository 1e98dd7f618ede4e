#pragma once
// Runs a scenario on a runtime whose scene list is registered: writes the leading `set` steps
// into the store, loads the start scene, then runs the steps frame by frame at a fixed rate
// (unscaled: a wait passes at time scale 0 too). Used by `sideslip --headless --script` and by
// tests in-process.
//
// Exit statuses: 0 every step passed, or the game quit (the steps left unrun are listed);
// 1 an expectation failed, an error line was logged during a step that does not allow errors,
// the game left a widget inactive or doubled its name, or a scene failed to load; 2 the
// scenario names a widget, text label or scene that does not exist.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/AnalyticsLog.h"
#include "app/Scenario.h"

namespace engine {
class Runtime;
class ProgressStore;
}  // namespace engine

namespace app {

struct ScenarioResult {
    int exitStatus = 0;
    std::string failure;   // what went wrong, one or more lines; empty when the run passed
    std::string quitNote;  // set when the game quit: the step it quit in, the steps left
    std::string notes;     // lines the steps report, such as how an autoplayed level went
    std::string summary;   // one line: outcome, steps run, frames, game seconds
    std::size_t stepsRun = 0;
    std::uint64_t frames = 0;
    double gameSeconds = 0;
};

class ScenarioRunner {
public:
    // `dataDirectory` is where the run's analytics events are written.
    ScenarioRunner(engine::Runtime& runtime, engine::ProgressStore& store,
                   std::filesystem::path dataDirectory, double framesPerSecond = 60);

    ScenarioResult run(const Scenario& scenario);

private:
    struct Stop;  // thrown to end the run

    void loadStartScene(const Scenario& scenario);
    void runStep(const ScenarioStep& step);
    void runInputs(const ScenarioStep& step);
    void runUntil(const ScenarioStep& step);
    void expect(const ScenarioStep& step);
    void set(const ScenarioStep& step);
    void autoplay(const ScenarioStep& step);
    void frame();
    void checkErrors(bool allowed);
    // Where a message points: "<file>:<line>: step <n> (<kind>)", or the start scene.
    std::string where() const;

    engine::Runtime* runtime_;
    engine::ProgressStore* store_;
    std::filesystem::path dataDirectory_;
    double framesPerSecond_;
    std::optional<AnalyticsLog> analytics_;
    const Scenario* scenario_ = nullptr;
    const ScenarioStep* step_ = nullptr;
    std::size_t stepIndex_ = 0;  // 0-based index of step_
    std::uint64_t errorsSeen_ = 0;
    std::uint64_t frames_ = 0;
    std::string notes_;
};

}  // namespace app
