/*
 * Registers Quit by name, so that a control can be bound to it, and hands the call to the
 * application.
 */
#include "game/progress/ApplicationManager.h"

#include "engine/core/Bindings.h"
#include "engine/platform/Application.h"

namespace game {

const engine::BindableOperations<ApplicationManager> bindings{{"Quit", &ApplicationManager::Quit}};

ApplicationManager::~ApplicationManager() = default;

void ApplicationManager::Quit() {
    engine::Application::quit();
}

}  // namespace game
