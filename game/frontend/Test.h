#pragma once
// A diagnostic: when it starts it writes the warning "hello", then one warning that lists every
// mesh renderer below its object, each followed by the blend shapes of its mesh (meshes here
// have none, so each renderer is one line).
#include "engine/core/Component.h"

namespace game {

class Test : public engine::Behaviour {
public:
    void onStart() override;
};

}  // namespace game
