#include "game/level/GameManager.h"

namespace game {

bool GameManager::carWrongWay = false;

}  // namespace game
