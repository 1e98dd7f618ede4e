#pragma once
// Components live on scene objects and receive the engine's callbacks; Behaviour adds the
// enabled flag, timed routines and delayed calls. Every callback is empty by default.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }
    const std::string& tag() const { return owner_->tag(); }
    bool compareTag(std::string_view t) const { return owner_->compareTag(t); }
    template <class T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return owner_->getComponentInChildren<T>(includeInactive);
    }

    // Plain components are always enabled; behaviours have a flag.
    virtual bool enabled() const { return true; }
    // Enabled, on an active object, and created.
    bool activeAndEnabled() const { return created_ && enabled() && owner_->activeInHierarchy(); }
    bool created() const { return created_; }
    bool started() const { return started_; }
    // Orders components by creation, as every phase of the frame does.
    std::uint64_t creationOrder() const { return sequence_; }

    // The engine's callbacks, in the frame order the runtime documents.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEntry(Collider& /*other*/) {}
    virtual void onContactStart(const Collision& /*contact*/) {}
    virtual void onGui() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The per-frame callbacks, as bits: which of them a component's class overrides.
    enum FrameCallback : std::uint8_t {
        physicsStepCallback = 1,
        guiCallback = 2,
        updateCallback = 4,
        lateUpdateCallback = 8,
        everyFrameCallback = 15,
    };
    // The per-frame callbacks class T overrides, worked out when it is compiled. A callback T
    // cannot be asked about (overridden out of reach) counts as overridden.
    template <class T>
    static constexpr std::uint8_t frameCallbacksOf() {
        using Empty = void (Component::*)();
        std::uint8_t bits = 0;
        if (!requires { requires std::is_same_v<decltype(&T::onPhysicsStep), Empty>; })
            bits |= physicsStepCallback;
        if (!requires { requires std::is_same_v<decltype(&T::onGui), Empty>; }) bits |= guiCallback;
        if (!requires { requires std::is_same_v<decltype(&T::onUpdate), Empty>; })
            bits |= updateCallback;
        if (!requires { requires std::is_same_v<decltype(&T::onLateUpdate), Empty>; })
            bits |= lateUpdateCallback;
        return bits;
    }

protected:
    Component() = default;

private:
    friend class Runtime;
    friend class SceneObject;

    // Each phase of the frame visits only the components whose class overrides its callback
    // (set from the class when the component is added).
    std::uint8_t frameCallbacks_ = everyFrameCallback;
    SceneObject* owner_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, which orders every phase
    std::uint64_t enabledFrame_ =
        0;  // frame in which it was last enabled; start waits for a later one
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyRequested_ = false;
    bool pendingStart_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled);

    // Starts `routine` under `name`; its body runs at once up to its first wait.
    void startRoutine(const std::string& name, Routine routine);
    // Stops every running routine of that name on this behaviour.
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // Delayed calls by name in scaled game time. They survive deactivation and end when this
    // behaviour is destroyed.
    void callLater(const std::string& name, double delaySeconds, std::function<void()> call);
    void callRepeating(const std::string& name, double delaySeconds, double intervalSeconds,
                       std::function<void()> call);
    void cancelCall(const std::string& name);
    void cancelAllCalls();
    bool isCallPending(const std::string& name) const;

private:
    bool enabled_ = true;
};

}  // namespace engine
