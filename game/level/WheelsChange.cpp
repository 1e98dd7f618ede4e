#include "game/level/WheelsChange.h"

#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

void WheelsChange::changewheel(int index) {
    engine::ProgressStore::current().setInt(keys::Wheel, index);
}

}  // namespace game
