#pragma once
// The engine's runtime: owns the scene objects, runs the frame, keeps the clocks, the timed
// routines and delayed calls, and calls every piece of game code through the dispatcher.
//
// The frame, in order (frame()):
//   1. input: services fill this frame's keys, touches, pointer and tilt
//   2. time: unscaled delta = min(real delta, 1/3 s); delta = unscaled × time scale;
//      the physics accumulator gains the scaled delta
//   3. start callbacks of components enabled in an earlier frame and not yet started
//   4. physics catch-up while the accumulator holds a whole step (at most 1/3 s of steps):
//      physics-step callbacks; services advance the world (wheels, bodies, trigger and
//      contact callbacks); routines waiting for the physics step. Delta reads as the step.
//   5. UI pointer events (services), then GUI callbacks: once per GUI pointer event of the
//      frame, then once for the repaint (GuiEvent::current() names the event)
//   6. frame updates
//   7. routines whose wait ended, then delayed calls whose time came
//   8. late updates, then services' after-late-update work
//   9. rendering (services)
//  10. end-of-frame routines
//  11. destroys requested this frame, then a requested scene load
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/GuiEvent.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RepeatedErrorLog.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/SceneList.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

namespace engine {

class Runtime {
public:
    static constexpr double maximumDelta = 1.0 / 3.0;  // s: longest frame the clocks accept
    static constexpr double defaultFixedStep = 0.02;   // s
    // s: the shortest physics step accepted; a frame then holds at most a few thousand steps.
    static constexpr double minimumFixedStep = 1e-4;
    // s: a timed wait or delayed call counts as due this much early. The clock sums each
    // frame's delta, and the rounding of those sums must not push a wait of a whole number of
    // frames to the frame after (a 1 s wait at 60 fps would often take 61 frames, and a
    // once-a-second countdown would fall more than a second behind in a minute and a half).
    static constexpr double dueTolerance = 1e-6;

    // A side runtime is a world simulated beside the running one (a ghost car's). It never
    // becomes current by being made: it is current while it runs a frame, while it is torn
    // down, and inside a CurrentScope.
    enum class Role { Main, Side };

    explicit Runtime(Role role = Role::Main);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that game code talks to: the innermost one made current for a scope (a frame
    // runs inside one for its runtime), else the most recently constructed main one still alive.
    static Runtime& current();
    static bool hasCurrent();

    // Makes a runtime the current one until the scope ends; scopes nest.
    class CurrentScope {
    public:
        explicit CurrentScope(Runtime& runtime);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;
    };

    // Runs one frame of `realDeltaSeconds` wall-clock time.
    void frame(double realDeltaSeconds);
    void runFrames(int count, double framesPerSecond = 60.0);

    // Clocks. Inside the physics phase deltaTime() reads as the fixed step.
    float deltaTime() const { return static_cast<float>(inPhysics_ ? fixedStep_ : delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double time() const { return inPhysics_ ? physicsTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    // A negative or non-finite scale is refused with an error line (a non-finite one once).
    void setTimeScale(float scale);
    double fixedStep() const { return fixedStep_; }
    // Accepts minimumFixedStep .. maximumDelta; anything else is refused with an error line.
    void setFixedStep(double seconds);
    std::uint64_t frameCount() const { return frame_; }
    std::uint64_t physicsStepCount() const { return physicsSteps_; }

    // What step 2 of the frame used, exactly: the unscaled delta and the time scale.
    struct FrameClock {
        double unscaledDelta = 0;  // s
        float timeScale = 1;
    };
    const FrameClock& frameClock() const { return frameClock_; }
    // An exact replay repeats a run's frames: from the next frame on, the pacer gives each
    // frame's clock in place of the caller's real delta (which it is handed) and the time scale
    // (which it sets). It is dropped when `owner` goes, when it throws (logged), or by
    // clearFramePacer.
    using FramePacer = std::function<FrameClock(double realDelta)>;
    void setFramePacer(const Component& owner, FramePacer pacer);
    void clearFramePacer();
    bool hasFramePacer() const { return static_cast<bool>(pacer_); }
    // Scaled time gathered for physics and not stepped yet (s). A replay starts from the
    // recorded run's, since a scene loads with what the frames before it left over.
    double physicsAccumulator() const { return accumulator_; }
    // Accepts 0 .. maximumDelta; anything else is refused with an error line.
    void setPhysicsAccumulator(double seconds);
    bool inPhysicsStep() const { return inPhysics_; }
    // How far the frame has come from the last physics step towards the next, 0..1, so a
    // renderer can draw bodies between their last two steps. Pose interpolation is off until a
    // renderer turns it on: then the alpha reads 1 and drawn poses are the physics poses, so a
    // headless run computes exactly what it would without it.
    void setPoseInterpolation(bool on) { poseInterpolation_ = on; }
    bool poseInterpolation() const { return poseInterpolation_; }
    float physicsAlpha() const;
    // The GUI event being handled (a repaint outside the GUI phase).
    const GuiEvent& guiEvent() const { return guiEvent_; }

    // Objects and templates.
    SceneObject& createObject(std::string name);
    SceneObject& instantiate(const Template& t, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    SceneObject& instantiate(const Template& t, Transform* parent = nullptr);
    // Runs `build` as one assembly: objects it creates get their creation callbacks after it
    // returns. When it throws, nothing it made comes to life: those objects are destroyed.
    void assemble(const std::function<void()>& build);
    bool assembling() const { return assemblyDepth_ > 0; }
    // Runs `action` once the outermost assembly under way has built everything, before any of
    // its objects comes to life (outside an assembly: at once). Loaders resolve names here that
    // may be built after them. An action that throws fails the assembly; later ones are dropped.
    void atAssemblyEnd(std::function<void()> action);
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void keepAcrossLoads(SceneObject& object);

    // Scenes.
    SceneList& scenes() { return scenes_; }
    void loadScene(int buildIndex);         // takes effect at the end of the frame
    void loadScene(std::string_view name);  // the active scene's name reloads it
    // Boot and tests: load at once, outside a frame. A failing assembler's exception is thrown
    // on, after what it built has been destroyed.
    void loadSceneNow(int buildIndex);
    // Why the last scene load failed ("scene 8 \"DriftPad\" failed to load: <reason>"): a load
    // requested during a frame is logged once and leaves no half-built scene (what it built is
    // destroyed); the loop's owner checks this to stop. A scene that loads clears it.
    const std::optional<std::string>& sceneLoadFailure() const { return sceneLoadFailure_; }
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;

    // Lookups see active objects only; results follow creation order.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (Component* c : components_) {
            if (c->destroyRequested_ || !c->owner_->activeInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : components_) {
            if (c->destroyRequested_ || !c->owner_->activeInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
        }
        return found;
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // Grows whenever the scene's shape may have changed: an object made, activated,
    // deactivated, re-parented or destroyed, a component added or destroyed, a behaviour
    // enabled or disabled. Caches of what is in the scene (the UI's widget lists) compare it.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // Services: engine systems that join the frame. One instance per type, made on first use.
    // Game code asks for some of them many times a frame, so each type has a slot number and
    // a lookup is an index, not a hash of the type's name.
    template <class T, class... Args>
    T& service(Args&&... args) {
        if (T* found = findService<T>()) return *found;
        auto made = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *made;
        serviceOrder_.push_back(made.get());
        const std::size_t slot = serviceSlot<T>();
        if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
        serviceSlots_[slot] = made.get();
        services_.emplace(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    template <class T>
    T* findService() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
    }

    // The dispatcher: runs game code, logging an escaping exception with the object and
    // component names (the same line every frame is collapsed, see RepeatedErrorLog). Returns
    // false when the call threw.
    template <class F>
    bool dispatch(const Component* component, const char* what, F&& call) noexcept {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            logFailure(component, what, e.what());
        } catch (...) {
            logFailure(component, what, unknownException);
        }
        return false;
    }
    static constexpr const char* unknownException = "unknown error (not a std::exception)";
    void logFailure(const Component* component, const char* what, const char* message) const;

    // Delivers trigger entry and contact start to every created component of `target`.
    void sendTriggerEntry(SceneObject& target, Collider& other);
    void sendContactStart(SceneObject& target, const Collision& contact);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether anything shows or plays this run's frames: a window, a sound device, a recording,
    // a test that looks at what is drawn. On unless switched off. Runs that only play the game
    // (the headless autoplay and its benchmark) switch it off, and components then skip the
    // work whose only effect is what would be seen or heard (the camera's moves, the visual
    // wheels, the skid-mark mesh); the game itself plays the same.
    bool presented() const { return presented_; }
    void setPresented(bool presented) { presented_ = presented; }

    // Routine and delayed-call bookkeeping used by Behaviour.
    void startRoutine(Behaviour& owner, const std::string& name, Routine routine);
    void stopRoutines(const Behaviour& owner, const std::string* name);
    bool routineRunning(const Behaviour& owner, const std::string& name) const;
    void addDelayedCall(Behaviour& owner, const std::string& name, double delay, double interval,
                        std::function<void()> call);
    void cancelDelayedCalls(const Behaviour& owner, const std::string* name);
    bool delayedCallPending(const Behaviour& owner, const std::string& name) const;
    // Routines still running and delayed calls still to come, over all behaviours: what a
    // scene leaves behind when it goes should bring these back to where they were.
    std::size_t runningRoutineCount() const;
    std::size_t pendingDelayedCallCount() const;
    RoutineWait makeWait(WaitKind kind, double seconds);

    // Lifecycle plumbing used by SceneObject and Behaviour.
    void componentAttached(SceneObject& object, Component& component);
    void activeChanged(SceneObject& object);
    void behaviourEnabledChanged(Behaviour& behaviour);

private:
    struct RoutineEntry {
        Behaviour* owner;
        std::string name;
        Routine routine;
        bool finished = false;
        bool running = false;
    };
    struct DelayedCall {
        Behaviour* owner;
        std::string name;
        double due;
        double interval;  // < 0: once
        std::function<void()> call;
        std::uint64_t ticket;
        bool cancelled = false;
    };

    // The slot of service type T, numbered on first use.
    static std::size_t newServiceSlot();
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = newServiceSlot();
        return slot;
    }

    SceneObject& instantiateUnder(const Template& t, Transform* parent,
                                  const std::function<void(Transform&)>& place);
    template <class Method, class... Args>
    void callServices(const char* what, Method method, Args&... args);
    void logServiceFailure(const std::string& what, const char* message);
    // Step 2: the frame's clocks from the caller's real delta or the pacer.
    void advanceClocks(double realDeltaSeconds);
    void runStarts();
    void runPhysicsCatchUp();
    void runPhysicsStep();
    void runGuiEvents();
    // The components a phase of the frame visits: those whose class overrides its callback,
    // in creation order.
    enum Phase { physicsStepPhase, guiPhase, updatePhase, lateUpdatePhase, phaseCount };
    template <class Callback>
    void runPhase(Phase phase, const char* what, Callback callback);
    void resumeRoutines(WaitKind kind);
    void resume(RoutineEntry& entry);
    void runDelayedCalls();
    void processDestroys();
    void performSceneLoad(int buildIndex);
    void runAssemblyEndActions();
    void finishAssembly();
    void abandonAssembly();
    void bringToLife(SceneObject& object);
    void createComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void destroyTree(SceneObject& object);
    void collectGarbage();
    void destroyEverything();
    void propagateActive(SceneObject& object, bool parentActive,
                         std::vector<SceneObject*>& changed);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;                   // created components, in creation order
    std::vector<Component*> phaseComponents_[phaseCount];  // per phase, in creation order
    std::vector<Component*> pendingStarts_;
    std::vector<SceneObject*> assemblyQueue_;
    std::vector<std::function<void()>> assemblyEndActions_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeService>> services_;
    std::vector<RuntimeService*> serviceOrder_;
    std::vector<RuntimeService*> serviceSlots_;  // by slot number; null where none was made
    SceneList scenes_;
    std::optional<int> requestedScene_;
    std::optional<std::string> sceneLoadFailure_;
    mutable RepeatedErrorLog errors_;
    int activeScene_ = -1;
    int assemblyDepth_ = 0;

    double unscaledDelta_ = 0, delta_ = 0;
    double unscaledTime_ = 0, time_ = 0, physicsTime_ = 0;
    double accumulator_ = 0;
    bool poseInterpolation_ = false;
    double fixedStep_ = defaultFixedStep;
    float timeScale_ = 1.0f;
    FrameClock frameClock_;
    FramePacer pacer_;
    Ref<const Component> pacerOwner_;
    FiniteGuard finite_;  // for the time scale
    bool inPhysics_ = false;
    GuiEvent guiEvent_;
    std::vector<GuiEvent> guiEvents_;  // this frame's, kept for its storage
    std::uint64_t frame_ = 0, physicsSteps_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t nextSequence_ = 1, nextTicket_ = 1;
    bool quitRequested_ = false;
    bool presented_ = true;
    bool garbage_ = false;      // finished routines or cancelled calls to drop
    bool deadObjects_ = false;  // destroyed objects or components to free
};

}  // namespace engine
