/*
 * Polls the key each frame, so holding it repeats the quit request.
 */
#include "game/progress/ExitDemo.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace game {

void ExitDemo::onUpdate() {
    if (engine::Input::getKey(engine::KeyCode::escape)) engine::Application::quit();
}

}  // namespace game
