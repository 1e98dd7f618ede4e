#pragma once
// A node of the scene: name, tag, layer, active flag, a transform and its components.
// Objects are owned by the runtime (their scene or the persistent set); everything else holds
// Ref<SceneObject> handles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Runtime;

class SceneObject : public Object {
public:
    // Creates an object in the running scene (inside a scene assembly or a template, its
    // creation waits for the assembly to finish).
    static SceneObject& create(std::string name = "Object");

    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating disables the behaviours below at once and ends their routines; activating
    // enables them again (creating the object the first time it becomes active).
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;
    Runtime& runtime() const { return *runtime_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component), T::template frameCallbacksOf<T>());
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = as<T>(c.get()); typed && isLive(*c)) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = as<T>(c.get()); typed && isLive(*c)) found.push_back(typed);
        }
        return found;
    }
    // Searches this object, then its children depth first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->sceneObject().getComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* getComponentInParent() {
        for (SceneObject* o = this; o; o = o->parent()) {
            if (T* found = o->getComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runtime bookkeeping.
    bool created() const { return created_; }
    std::uint64_t sequence() const { return sequence_; }

private:
    friend class Runtime;
    friend class Transform;

    // A component of a final class is that class exactly: comparing the dynamic type is much
    // cheaper than a cast that walks the class hierarchy (the UI asks for rects and canvases
    // up the widget tree every frame a finger is down).
    template <class T, class C>
    static T* as(C* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* c : getComponents<T>()) found.push_back(c);
        for (Transform* child : transform_.children())
            child->sceneObject().collectInChildren(found, includeInactive);
    }
    static bool isLive(const Component& c);
    // `frameCallbacks`: the per-frame callbacks the component's class overrides.
    void attach(std::unique_ptr<Component> component, std::uint8_t frameCallbacks);
    void parentChanged();

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool created_ = false;     // creation callbacks have run
    bool persistent_ = false;  // survives scene loads
    bool destroyRequested_ = false;
    std::uint64_t sequence_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
