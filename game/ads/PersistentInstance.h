#pragma once
// The one-instance rule of the ad managers: the first one created becomes the shared instance
// and survives scene loads; a later copy destroys its whole scene object.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace game {

// The shared instance, or else the first one in the loaded scenes (which then becomes it and
// survives scene loads); nullptr when there is none.
template <class T>
T* persistentInstance(engine::Ref<T>& slot) {
    if (T* live = slot.tryGet()) return live;
    if (!engine::Runtime::hasCurrent()) return nullptr;
    engine::Runtime& runtime = engine::Runtime::current();
    T* found = runtime.findObjectOfType<T>();
    if (found) {
        slot = found;
        runtime.keepAcrossLoads(found->sceneObject());
    }
    return found;
}

// Called when `self` is created. Returns false when `self` is a copy and its object goes.
template <class T>
bool claimPersistentInstance(engine::Ref<T>& slot, T& self) {
    engine::Runtime& runtime = self.sceneObject().runtime();
    if (!slot) {
        slot = &self;
        runtime.keepAcrossLoads(self.sceneObject());
        return true;
    }
    if (slot.tryGet() == &self) return true;
    engine::Log::debug("a second " + engine::typeNameOf(self) + " on \"" + self.name() +
                       "\" removes its object; the first one stays");
    runtime.destroy(self.sceneObject());
    return false;
}

}  // namespace game
