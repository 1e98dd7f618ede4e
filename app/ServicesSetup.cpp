/*
 * Resolves the command-line options into a settings file, a seed and a directory for the services
 * install, and turns a ContentError into a printed reason and false.
 */
#include "app/ServicesSetup.h"

#include <iostream>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/services/Services.h"
#include "engine/store/ProgressStore.h"

namespace app {

bool installServices(engine::Runtime& runtime, const Options& options,
                     const engine::ProgressStore& store) {
    try {
        const auto file = options.servicesFile ? std::filesystem::path(*options.servicesFile)
                                               : engine::contentPath(engine::serviceSettingsFile);
        // The settings load as an argument, so a ContentError from loading means install never
        // begins.
        engine::Services::install(runtime, engine::loadServiceSettings(file),
                                  options.seed.value_or(engine::Services::defaultSeed),
                                  store.filePath().parent_path());
        return true;
    } catch (const engine::ContentError& e) {
        // Other exception types pass through to the caller.
        std::cerr << "sideslip: the service settings are not usable: " << e.what() << "\n";
        return false;
    }
}

}  // namespace app
