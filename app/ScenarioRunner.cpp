/*
 * Plays a scenario's steps against the runtime and turns the way it ended into a result. run()
 * resets the per-run state and hands each step to runStep, whose helpers advance the game through
 * frame(), so counting frames, checking for logged errors and noticing a quit happen in one place.
 * Whatever ends a run early travels as a thrown Stop, which run() catches. where() builds message
 * locations from step_ and stepIndex_, so both must be set before a step runs.
 */
#include "app/ScenarioRunner.h"

#include <cstdio>

#include "app/ExpectationCheck.h"
#include "app/InputPlayback.h"
#include "app/LevelAutopilot.h"
#include "app/ScenarioJson.h"
#include "app/StepFailure.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

namespace app {

// Not derived from std::exception, so a handler for that type does not swallow it. A quit carries
// status 0 and no message, because run() writes the quit note itself.
struct ScenarioRunner::Stop {
    int exitStatus;
    std::string message;
    bool quit = false;
};

namespace {

// "step 3 (line 12, tap)"; without the line where a message already starts with it.
std::string stepLabel(const ScenarioStep& step, std::size_t index, bool withLine = true) {
    return "step " + std::to_string(index + 1) + " (" +
           (withLine ? "line " + std::to_string(step.line) + ", " : std::string()) +
           stepKindName(step.kind) + ")";
}

// Each failure starts with its own newline, so the result can be appended straight to a heading
// that ends in a colon.
std::string failureLines(const CheckResult& result) {
    std::string lines;
    for (const std::string& failure : result.failures) lines += "\n  " + failure;
    return lines;
}

// The text of the first of the last `count` error lines, as far as the ring still holds them.
std::string firstNewError(std::uint64_t count) {
    // Walks from the newest line back and overwrites text at each error, so the last one kept is
    // the oldest of the new ones. With errors A, B, C and a count of 2 it meets C, then B, and
    // returns B.
    const std::vector<engine::LogLine> lines = engine::Log::recent();
    std::string text = "(no longer in the log)";
    for (auto it = lines.rbegin(); it != lines.rend() && count > 0; ++it) {
        if (it->level != engine::LogLevel::Error) continue;
        text = it->text;
        --count;
    }
    return text;
}

}  // namespace

// Keeps pointers to the runtime and the store, so both must outlive the runner.
ScenarioRunner::ScenarioRunner(engine::Runtime& runtime, engine::ProgressStore& store,
                               std::filesystem::path dataDirectory, double framesPerSecond)
    : runtime_(&runtime),
      store_(&store),
      dataDirectory_(std::move(dataDirectory)),
      framesPerSecond_(framesPerSecond) {}

ScenarioResult ScenarioRunner::run(const Scenario& scenario) {
    scenario_ = &scenario;
    step_ = nullptr;
    analytics_.emplace(dataDirectory_);
    // Errors logged before the run are taken as seen and do not count against its first step.
    errorsSeen_ = engine::Log::written(engine::LogLevel::Error);
    frames_ = 0;
    notes_.clear();
    // The runtime's clock may already have advanced, so the game time is measured as a difference.
    const double startTime = runtime_->time();
    const std::size_t total = scenario.steps.size();

    ScenarioResult result;
    const char* outcome = "passed";
    bool loaded = false;
    try {
        for (stepIndex_ = 0; stepIndex_ < total; ++stepIndex_) {
            const ScenarioStep& step = scenario.steps[stepIndex_];
            // Leading `set` steps prepare the store before the start scene reads it.
            if (!loaded && step.kind != ScenarioStep::Kind::Set) {
                loadStartScene(scenario);
                loaded = true;
            }
            step_ = &step;
            runStep(step);
            ++result.stepsRun;
        }
        // A scenario with no steps, or with `set` steps only, still has to load its scene.
        if (!loaded) loadStartScene(scenario);
    } catch (const Stop& stop) {
        result.exitStatus = stop.exitStatus;
        // The step that stopped counts as run. When the start scene failed, step_ is null and
        // nothing is added.
        if (step_) ++result.stepsRun;
        // Only frame() reports a quit, and only steps call it, so step_ is set here. A quit in
        // step 2 of 4 lists steps 3 and 4; a quit in the last step lists none.
        if (stop.quit) {
            outcome = "quit";
            result.quitNote =
                "the game quit during " + stepLabel(*step_, stepIndex_) + "; steps left unrun:";
            if (stepIndex_ + 1 == total) result.quitNote += " none";
            for (std::size_t i = stepIndex_ + 1; i < total; ++i)
                result.quitNote +=
                    (i == stepIndex_ + 1 ? " " : ", ") + stepLabel(scenario.steps[i], i);
        } else {
            outcome = "failed";
            result.failure = stop.message;
        }
    }
    result.frames = frames_;
    result.notes = notes_;
    result.gameSeconds = runtime_->time() - startTime;
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  ": %zu of %zu steps run, %llu frames, %.2f s of game time", result.stepsRun,
                  total, static_cast<unsigned long long>(result.frames), result.gameSeconds);
    result.summary = "scenario " + scenario.file + ": " + outcome + figures;
    // The scenario belongs to the caller and may be gone after this call.
    scenario_ = nullptr;
    return result;
}

// Needs scenario_, so it works only during run(). A null step_ means the start scene is being
// loaded.
std::string ScenarioRunner::where() const {
    if (!step_) {
        std::string text = scenario_->file;
        if (scenario_->sceneLine > 0) text += ':' + std::to_string(scenario_->sceneLine);
        return text + ": the start scene";
    }
    return scenario_->file + ":" + std::to_string(step_->line) + ": " +
           stepLabel(*step_, stepIndex_, false);
}

void ScenarioRunner::loadStartScene(const Scenario& scenario) {
    const engine::SceneList& scenes = runtime_->scenes();
    std::optional<int> index;
    std::string asked;
    if (const int* i = std::get_if<int>(&scenario.scene)) {
        if (scenes.has(*i)) index = *i;
        asked = "no scene " + std::to_string(*i);
    } else {
        index = scenes.indexOf(std::get<std::string>(scenario.scene));
        asked = "no scene named \"" + std::get<std::string>(scenario.scene) + "\"";
    }
    // Put aside so that where() names the start scene and not the `set` step before it. It is
    // restored only on success, since run() relies on the null after a failure.
    const ScenarioStep* step = step_;
    step_ = nullptr;
    if (!index)
        throw Stop{2, where() + ": the build has " + asked + " (it has 0 to " +
                          std::to_string(scenes.count() - 1) + ")"};
    try {
        runtime_->loadSceneNow(*index);
    } catch (const std::exception& e) {
        throw Stop{1, where() + ": \"" + scenes.name(*index) + "\" failed to load: " + e.what()};
    }
    // Errors logged while loading are not allowed, even if the step that follows allows its own.
    checkErrors(false);
    step_ = step;
}

void ScenarioRunner::runStep(const ScenarioStep& step) {
    try {
        switch (step.kind) {
            case ScenarioStep::Kind::Tap:
            case ScenarioStep::Kind::Hold:
            case ScenarioStep::Kind::Drag:
            case ScenarioStep::Kind::Key:
                runInputs(step);
                break;
            case ScenarioStep::Kind::Wait:
                for (std::int64_t i = 0; i < step.frames; ++i) frame();
                break;
            case ScenarioStep::Kind::Until:
                runUntil(step);
                break;
            case ScenarioStep::Kind::Expect:
                expect(step);
                break;
            case ScenarioStep::Kind::Set:
                set(step);
                break;
            case ScenarioStep::Kind::Autoplay:
                autoplay(step);
                break;
        }
    } catch (const StepFailure& failure) {
        // A StepFailure knows its status but not its place in the scenario, which is added here. A
        // Stop passes through unchanged.
        throw Stop{failure.exitStatus(), where() + ": " + failure.what()};
    }
    // Catches errors logged outside a frame, such as by a store write or a check, before they
    // could be charged to the next step.
    checkErrors(step.allowErrors);
}

void ScenarioRunner::runInputs(const ScenarioStep& step) {
    InputPlayback playback(*runtime_, step.inputs);
    for (std::int64_t i = 0; i < playback.frameCount(); ++i) {
        // Input goes in ahead of the frame that is to see it.
        playback.apply(i);
        frame();
    }
}

// Checks once before the first frame, so a condition that already holds costs no time. With 120
// frames at 60 per second there are up to 121 checks, and the message says 2 s. A scenario fault
// does not end the wait early; only the last result decides the status.
void ScenarioRunner::runUntil(const ScenarioStep& step) {
    const ExpectationCheck check(*runtime_, *store_, *analytics_);
    CheckResult result = check.check(step.expectation);
    for (std::int64_t i = 0; !result.passed() && i < step.frames; ++i) {
        frame();
        result = check.check(step.expectation);
    }
    if (result.passed()) return;
    throw Stop{result.scenarioFault ? 2 : 1, where() + ": not so within " +
                                                 formatNumber(step.frames / framesPerSecond_) +
                                                 " s (" + std::to_string(step.frames) +
                                                 " frames); at the end:" + failureLines(result)};
}

// Checks the current state once, without advancing a frame.
void ScenarioRunner::expect(const ScenarioStep& step) {
    const CheckResult result =
        ExpectationCheck(*runtime_, *store_, *analytics_).check(step.expectation);
    if (!result.passed())
        throw Stop{result.scenarioFault ? 2 : 1,
                   where() + ": expectation failed:" + failureLines(result)};
}

void ScenarioRunner::set(const ScenarioStep& step) {
    for (const auto& [key, value] : step.storeWrites) {
        if (const int* i = std::get_if<int>(&value)) {
            store_->setInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            store_->setFloat(key, *f);
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            store_->setString(key, *s);
        } else {
            // A value that is neither int, float nor string stands for removing the key.
            store_->deleteKey(key);
        }
    }
}

void ScenarioRunner::autoplay(const ScenarioStep& step) {
    // The callback sends the autopilot's frames through frame(), so errors and quits are noticed
    // while it drives.
    LevelAutopilot autopilot(*runtime_, [this] { frame(); });
    const LevelOutcome outcome = autopilot.drive(step.frames);
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: level %s, %d of %d laps in %.2f s, %d drifts, %.0f points, %d coins",
                  where().c_str(),
                  outcome.won     ? "won"
                  : outcome.ended ? "lost"
                                  : "unfinished",
                  outcome.laps, outcome.totalLaps, outcome.seconds, outcome.drifts, outcome.points,
                  outcome.coins);
    // Noted before the check below, so an unfinished level is reported too. A lost level has ended
    // and does not fail the step.
    notes_ += std::string(line) + "\n";
    if (!outcome.ended)
        throw Stop{1, where() + ": the level did not end within " +
                          formatNumber(step.frames / framesPerSecond_) + " s (" +
                          std::to_string(step.frames) + " frames)"};
}

void ScenarioRunner::frame() {
    try {
        runtime_->frame(1.0 / framesPerSecond_);
    } catch (const std::exception& e) {
        throw Stop{1, where() + ": the game stopped: " + e.what()};
    }
    // A frame that threw is not counted.
    ++frames_;
    // Comes before the quit check, so an error logged in the frame where the game quits fails the
    // run, unless the step allows errors.
    checkErrors(step_ && step_->allowErrors);
    if (runtime_->quitRequested()) throw Stop{0, {}, true};
}

void ScenarioRunner::checkErrors(bool allowed) {
    const std::uint64_t written = engine::Log::written(engine::LogLevel::Error);
    const std::uint64_t count = written - errorsSeen_;
    // Updated even when errors are allowed, so they are not blamed on a later step. If 5 were seen
    // and 8 are written, 3 are new: the message shows the first and says 2 more.
    errorsSeen_ = written;
    if (count == 0 || allowed) return;
    std::string message = where() + ": an error line was logged: " + firstNewError(count);
    if (count > 1) message += " (and " + std::to_string(count - 1) + " more)";
    throw Stop{1, message + "; a step that expects errors says \"allowErrors\": true"};
}

}  // namespace app
