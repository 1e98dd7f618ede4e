/*
 * Takes a script from its file to printed output and an exit status. runScript prepares the store
 * and the runtime, then runScenarioText parses and runs the scenario on them. The latter returns
 * its output as strings instead of printing, and runScript writes them out at the end.
 */
#include "app/ScriptRun.h"

#include <iostream>

#include "app/ScenarioFile.h"
#include "app/ScenarioRunner.h"
#include "app/ServicesSetup.h"
#include "app/StoreOpening.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "scenes/BuildScenes.h"

namespace app {
namespace {

// A line of 0 means the fault has no place in the text, so the number is left out.
std::string scenarioFault(const std::string& fileName, const ScenarioError& e) {
    std::string message = "sideslip: ";
    message += fileName;
    if (e.line() > 0) {
        message += ':';
        message += std::to_string(e.line());
    }
    message += ": ";
    message += e.what();
    message += "\n";
    return message;
}

}  // namespace

ScriptOutcome runScenarioText(std::string_view text, const std::string& fileName,
                              engine::Runtime& runtime, engine::ProgressStore& store,
                              double framesPerSecond) {
    Scenario scenario;
    try {
        scenario = ScenarioFile::parse(text, fileName, framesPerSecond);
    } catch (const ScenarioError& e) {
        // A scenario that does not parse ends here with status 2, before the runtime is touched.
        return {2, {}, scenarioFault(fileName, e)};
    }
    ScenarioRunner runner(runtime, store, store.filePath().parent_path(), framesPerSecond);
    const ScenarioResult result = runner.run(scenario);
    ScriptOutcome outcome{result.exitStatus, {}, {}};
    if (!result.failure.empty()) outcome.err = "sideslip: " + result.failure + "\n";
    outcome.out = result.notes;
    if (!result.quitNote.empty()) outcome.out += result.quitNote + "\n";
    outcome.out += result.summary + "\n";
    return outcome;
}

int runScript(const Options& options) {
    std::string text;
    try {
        // Read first, so an unreadable script ends the run before the store is opened.
        text = ScenarioFile::read(*options.script);
    } catch (const ScenarioError& e) {
        std::cerr << scenarioFault(*options.script, e);
        return 2;
    }
    const std::unique_ptr<engine::ProgressStore> store = openProgressStore(options);
    if (!store) return 1;

    ScriptOutcome outcome;
    {
        // The runtime lives in its own block, so it is gone before the store is saved, and the
        // store outlives it.
        engine::Runtime runtime;
        // Analytics lines go beside the store, where the scenario's checks read them.
        if (!installServices(runtime, options, *store)) return 1;
        scenes::registerScenes(runtime);
        outcome = runScenarioText(text, *options.script, runtime, *store, options.fps);
    }
    // Reached after a failed scenario as well, so its writes are saved too.
    store->save();
    std::cerr << outcome.err;
    std::cout << outcome.out;
    return outcome.exitStatus;
}

}  // namespace app
