#include "game/progress/ApplicationManager.h"

#include "engine/platform/Application.h"

namespace game {

void ApplicationManager::Quit() {
    engine::Application::quit();
}

}  // namespace game
