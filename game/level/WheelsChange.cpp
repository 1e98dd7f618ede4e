#include "game/level/WheelsChange.h"

#include "engine/core/Bindings.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

// The wheel buttons bind to it by name.
const engine::BindableOperations<WheelsChange> bindings{
    {"changewheel", &WheelsChange::changewheel}};

WheelsChange::~WheelsChange() = default;

void WheelsChange::changewheel(int index) {
    engine::ProgressStore::current().setInt(keys::Wheel, index);
}

}  // namespace game
