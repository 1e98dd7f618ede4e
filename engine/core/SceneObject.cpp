/*
 * Creates objects through the current runtime, takes ownership of their components and cuts tree
 * links on destruction. A change of active flag, parent or components is stored first and then
 * reported to the runtime.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneObject& SceneObject::create(std::string name) {
    return Runtime::current().createObject(std::move(name));
}

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children are destroyed with their parent, so only the link upwards needs cutting.
    transform_.detachFromParent();
    // A child still listed here would otherwise keep a pointer to this dead transform and use it
    // when detaching itself later.
    for (Transform* child : transform_.children_) child->parent_ = nullptr;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("layer " + std::to_string(layer) + " of " + name_ +
                   " is outside 0..31; keeping " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_->activeChanged(*this);
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->sceneObject() : nullptr;
}

bool SceneObject::isLive(const Component& c) {
    return c.alive();
}

void SceneObject::attach(std::unique_ptr<Component> component, std::uint8_t frameCallbacks) {
    Component& c = *component;
    // Owner and callbacks are set before the runtime hears of the component; the reference stays
    // valid because the move transfers only the pointer.
    c.owner_ = this;
    c.frameCallbacks_ = frameCallbacks;
    components_.push_back(std::move(component));
    runtime_->componentAttached(*this, c);
}

void SceneObject::parentChanged() {
    runtime_->activeChanged(*this);
}

}  // namespace engine
