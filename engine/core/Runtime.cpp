/*
 * Drives a scene frame by frame: clocks, starts, physics steps, GUI, updates and rendering, then
 * destruction and any requested scene load. Objects and their components are owned in one place,
 * while the phase lists and queues hold plain pointers to them; destruction therefore first marks
 * things dead, and collectGarbage() frees them later. Objects made inside assemble() stay dormant
 * until the outermost assembly ends, so their callbacks see a finished structure. Failures in
 * callbacks and services are logged, and the frame goes on.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneNames.h"

namespace engine {
namespace {

// Live runtimes, oldest first; the newest is the current one. A runtime leaves the list when
// it is destroyed, whatever the order, so the current one is never a destroyed runtime.
std::vector<Runtime*>& liveRuntimes() {
    static std::vector<Runtime*> live;
    return live;
}

// Runtimes made current for a scope, innermost last; they come before the live list.
std::vector<Runtime*>& scopedRuntimes() {
    static std::vector<Runtime*> scoped;
    return scoped;
}

template <class T, class Pred>
void eraseIf(std::vector<T>& v, Pred pred) {
    // Keeps the survivors in order, so sweeping does not change the order in which components are
    // called.
    v.erase(std::remove_if(v.begin(), v.end(), pred), v.end());
}

}  // namespace

template <class Method, class... Args>
void Runtime::callServices(const char* what, Method method, Args&... args) {
    // Each service has its own try block, so one that throws does not keep the later ones from
    // running. The size is read again on each pass, so an entry appended by a call is visited too.
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
        try {
            (serviceOrder_[i]->*method)(args...);
        } catch (const std::exception& e) {
            logServiceFailure(std::string("engine service failed in ") + what, e.what());
        } catch (...) {
            logServiceFailure(std::string("engine service failed in ") + what, unknownException);
        }
    }
}

void Runtime::logServiceFailure(const std::string& what, const char* message) {
    errors_.error(what + ": " + message, unscaledTime_);
}

std::size_t Runtime::newServiceSlot() {
    // One counter serves the whole process, so a slot number means the same in every runtime.
    static std::atomic<std::size_t> next{0};
    return next++;
}

RoutineWait makeWait(WaitKind kind, double seconds) {
    return Runtime::current().makeWait(kind, seconds);
}

Runtime::Runtime(Role role) {
    // A runtime with another role stays off this list and becomes current only through a
    // CurrentScope.
    if (role == Role::Main) liveRuntimes().push_back(this);
}

Runtime::~Runtime() {
    {
        // Components going with it talk to their own runtime, whichever is current outside.
        CurrentScope tearingDown(*this);
        destroyEverything();
    }
    std::erase(liveRuntimes(), this);
    std::erase(scopedRuntimes(), this);
}

void Runtime::destroyEverything() {
    // Objects go first: their components still talk to the services while they are destroyed.
    for (auto& object : objects_) {
        // Roots are enough, because destroyTree takes their children along.
        if (object->alive() && !object->parent()) destroyTree(*object);
    }
    // Both flags are forced so that the sweep below is a full one even if no tree was destroyed
    // just now.
    garbage_ = true;
    deadObjects_ = true;
    collectGarbage();
    routines_.clear();
    serviceOrder_.clear();
    serviceSlots_.clear();
    services_.clear();
    // Comes last, so that failures logged during the teardown have their repeat counts written
    // too.
    errors_.flushAll();
}

Runtime& Runtime::current() {
    // The innermost scope wins over the newest live runtime. With neither there is nothing to
    // return and this throws, so code that may run without a runtime asks hasCurrent() first.
    if (!scopedRuntimes().empty()) return *scopedRuntimes().back();
    if (liveRuntimes().empty()) throw std::logic_error("no engine runtime is running");
    return *liveRuntimes().back();
}

bool Runtime::hasCurrent() {
    return !scopedRuntimes().empty() || !liveRuntimes().empty();
}

Runtime::CurrentScope::CurrentScope(Runtime& runtime) {
    scopedRuntimes().push_back(&runtime);
}

Runtime::CurrentScope::~CurrentScope() {
    // Removes the last entry, whichever it is, so scopes have to end in the reverse order of their
    // creation, as local variables do.
    scopedRuntimes().pop_back();
}

void Runtime::setTimeScale(float scale) {
    // A non-finite scale is said once: a caller that sends one every frame writes one line.
    if (!finite_.accept(scale, 0, "time scale", [] { return std::string("runtime"); })) return;
    // Non-finite values are already gone, so this refuses negative ones. Zero is accepted and
    // pauses the game: scaled time and physics stand still while unscaled time runs on.
    if (!(scale >= 0.0f)) {
        Log::error("time scale must be a finite value of 0 or more; keeping " +
                   std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Runtime::setFramePacer(const Component& owner, FramePacer pacer) {
    pacer_ = std::move(pacer);
    // The owner is remembered so that advanceClocks can drop the pacer once that component is
    // destroyed.
    pacerOwner_ = &owner;
}

void Runtime::clearFramePacer() {
    pacer_ = nullptr;
    pacerOwner_.reset();
}

void Runtime::setPhysicsAccumulator(double seconds) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(seconds >= 0 && seconds <= maximumDelta)) {
        Log::error("physics accumulator must be from 0 to " + std::to_string(maximumDelta) +
                   " s, not " + std::to_string(seconds) + "; keeping " +
                   std::to_string(accumulator_));
        return;
    }
    accumulator_ = seconds;
}

void Runtime::setFixedStep(double seconds) {
    // The lower bound matters to runPhysicsCatchUp, which divides by the step and derives its step
    // cap from it.
    if (!(seconds >= minimumFixedStep && seconds <= maximumDelta)) {
        Log::error("physics step must be from " + std::to_string(minimumFixedStep) + " to " +
                   std::to_string(maximumDelta) + " s, not " + std::to_string(seconds) +
                   "; keeping " + std::to_string(fixedStep_));
        return;
    }
    fixedStep_ = seconds;
}

// ---- the frame ------------------------------------------------------------------------------

void Runtime::frame(double realDeltaSeconds) {
    // Callbacks that ask for Runtime::current() during this frame get this runtime, even if a
    // newer one exists.
    const CurrentScope running(*this);
    // Counted up before anything runs: waits and enables stamped during the previous frame now
    // compare as older, which is how they become due.
    ++frame_;
    callServices("input", &RuntimeService::beginFrame);
    advanceClocks(realDeltaSeconds);
    runStarts();
    runPhysicsCatchUp();

    callServices("UI events", &RuntimeService::uiEvents);
    runGuiEvents();
    runPhase(updatePhase, "onUpdate", [](Component& c) { c.onUpdate(); });

    resumeRoutines(WaitKind::Seconds);
    runDelayedCalls();

    runPhase(lateUpdatePhase, "onLateUpdate", [](Component& c) { c.onLateUpdate(); });
    callServices("after late update", &RuntimeService::afterLateUpdate);
    callServices("render", &RuntimeService::render);

    resumeRoutines(WaitKind::EndOfFrame);

    // Destruction waits until after rendering, so an object destroyed in an update is still there
    // for the late update and the render of the same frame. The scene load follows, when no phase
    // is walking the component lists.
    processDestroys();
    if (requestedScene_) {
        const int index = *requestedScene_;
        // Cleared before the load, so a request made by the new scene's own callbacks survives and
        // is served at the end of the next frame.
        requestedScene_.reset();
        const auto failed = [&](const char* why) {
            sceneLoadFailure_ = "scene " + std::to_string(index) + " \"" + scenes_.name(index) +
                                "\" failed to load: " + why;
            Log::error(*sceneLoadFailure_);
        };
        try {
            performSceneLoad(index);
        } catch (const std::exception& e) {
            failed(e.what());
        } catch (...) {
            failed(unknownException);
        }
    }
    callServices("end of frame", &RuntimeService::endFrame);
    if (errors_.holdsLines()) errors_.flush(unscaledTime_);
    collectGarbage();
}

float Runtime::physicsAlpha() const {
    // Inside a physics step, or with interpolation off, the answer is 1. Otherwise it is the
    // fraction of a step already accumulated: 0.005 s against a step of 0.02 s gives 0.25.
    if (!poseInterpolation_ || inPhysics_) return 1;
    return static_cast<float>(std::clamp(accumulator_ / fixedStep_, 0.0, 1.0));
}

void Runtime::advanceClocks(double realDeltaSeconds) {
    const auto usable = [](double seconds) {
        // A negative or non-finite delta becomes 0, so the clocks cannot run backwards or turn
        // into NaN.
        return std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    };
    double raw = usable(realDeltaSeconds);
    if (pacer_ && !pacerOwner_) clearFramePacer();
    if (pacer_) {
        FrameClock paced;
        const FramePacer pacer = pacer_;  // it may replace itself while it runs
        // A pacer that fails is removed, and this frame falls back to the real delta with the time
        // scale as it was.
        if (dispatch(pacerOwner_.tryGet(), "frame pacer", [&] { paced = pacer(raw); })) {
            raw = usable(paced.unscaledDelta);
            setTimeScale(paced.timeScale);
        } else {
            clearFramePacer();
        }
    }
    // The cap applies after the pacer, so paced deltas obey it too. Scaling comes next: 0.02 s at
    // scale 0.5 advances game time and the physics accumulator by 0.01 s, and unscaled time by the
    // full 0.02 s.
    unscaledDelta_ = std::min(raw, maximumDelta);
    delta_ = unscaledDelta_ * timeScale_;
    frameClock_ = {unscaledDelta_, timeScale_};
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    accumulator_ += delta_;
}

void Runtime::runFrames(int count, double framesPerSecond) {
    for (int i = 0; i < count; ++i) frame(1.0 / framesPerSecond);
}

template <class Callback>
void Runtime::runPhase(Phase phase, const char* what, Callback callback) {
    // Components created during the phase wait for their start anyway, so the count is fixed.
    const std::vector<Component*>& components = phaseComponents_[phase];
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        // Tested right before each call, so a component disabled or destroyed by an earlier
        // callback of the same phase is skipped. Its pointer is still valid, since freeing waits
        // for collectGarbage().
        if (!c->started_ || !c->enabledCalled_) continue;
        dispatch(c, what, [&] { callback(*c); });
    }
}

void Runtime::runStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Component*> waiting;
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c->alive() || c->started_ || !c->enabledCalled_) {
            // Clearing the mark lets enableComponent queue the component again if it is enabled
            // later.
            c->pendingStart_ = false;
            continue;
        }
        // A component enabled during frame 10 starts in frame 11. This also holds back those that
        // an onStart enables in this very loop: they are appended, visited and moved to the
        // waiting list.
        if (c->enabledFrame_ >= frame_) {
            waiting.push_back(c);
            continue;
        }
        c->pendingStart_ = false;
        // Set before the call, so an onStart that throws is not run again, and the component takes
        // part in this frame's phases.
        c->started_ = true;
        dispatch(c, "onStart", [c] { c->onStart(); });
    }
    pendingStarts_ = std::move(waiting);
}

void Runtime::runPhysicsCatchUp() {
    // setFixedStep keeps the step in range, so the cap is a small whole number.
    const int maxSteps = static_cast<int>(
        std::min(std::floor(maximumDelta / fixedStep_ + 1e-9), maximumDelta / minimumFixedStep));
    // Deltas summed in floating point can end just short of a whole step; without the tolerance
    // that step would slip to the next frame. It can also leave a tiny negative rest, which the
    // max below turns into 0.
    const double tolerance = 1e-9;
    int steps = 0;
    while (accumulator_ >= fixedStep_ - tolerance && steps < maxSteps) {
        accumulator_ = std::max(0.0, accumulator_ - fixedStep_);
        runPhysicsStep();
        ++steps;
    }
    // Past the cap the world falls behind real time instead of spiralling.
    if (accumulator_ >= fixedStep_) accumulator_ = std::fmod(accumulator_, fixedStep_);
}

void Runtime::runPhysicsStep() {
    inPhysics_ = true;
    // Counted before the callbacks, so a wait begun in onPhysicsStep carries this step's number
    // and is not yet due when the routines are resumed below. Components run first, then the
    // services' step, then the routines.
    ++physicsSteps_;
    physicsTime_ += fixedStep_;
    runPhase(physicsStepPhase, "onPhysicsStep", [](Component& c) { c.onPhysicsStep(); });
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
        try {
            serviceOrder_[i]->physicsStep(fixedStep_);
        } catch (const std::exception& e) {
            logServiceFailure("physics step failed", e.what());
        } catch (...) {
            logServiceFailure("physics step failed", unknownException);
        }
    }
    resumeRoutines(WaitKind::PhysicsStep);
    inPhysics_ = false;
}

void Runtime::runGuiEvents() {
    guiEvents_.clear();
    callServices("GUI events", &RuntimeService::guiEvents, guiEvents_);
    guiEvents_.push_back(GuiEvent{});  // the repaint, so every onGui runs once a frame
    for (const GuiEvent& event : guiEvents_) {
        // Stored where GuiEvent::current() finds it, since onGui takes no argument. After the loop
        // it returns to a plain repaint, the value promised outside the GUI phase.
        guiEvent_ = event;
        runPhase(guiPhase, "onGui", [](Component& c) { c.onGui(); });
    }
    guiEvent_ = GuiEvent{};
}

const GuiEvent& GuiEvent::current() {
    // Static, so the returned reference stays valid when there is no runtime.
    static const GuiEvent none;
    return Runtime::hasCurrent() ? Runtime::current().guiEvent() : none;
}

// ---- routines and delayed calls -------------------------------------------------------------

RoutineWait Runtime::makeWait(WaitKind kind, double seconds) {
    RoutineWait w;
    w.kind = kind;
    w.until = time_ + std::max(0.0, seconds);
    w.frame = frame_;
    w.step = physicsSteps_;
    // Tickets are shared with delayed calls and only grow, so comparing one with a limit taken
    // earlier tells whether the wait began after that moment.
    w.ticket = nextTicket_++;
    return w;
}

void Runtime::startRoutine(Behaviour& owner, const std::string& name, Routine routine) {
    if (!routine.valid()) return;
    if (!owner.sceneObject().activeInHierarchy()) {
        Log::warning("routine \"" + name + "\" not started: " + owner.name() + " is inactive");
        return;
    }
    // Each entry is allocated on its own, so its address holds when the routine's body starts
    // further routines and the vector grows while resume() is still using the entry.
    routines_.push_back(
        std::make_unique<RoutineEntry>(RoutineEntry{&owner, name, std::move(routine)}));
    resume(*routines_.back());
}

void Runtime::resume(RoutineEntry& entry) {
    // While this is set, resumeRoutines will not enter the routine again and collectGarbage will
    // not destroy its coroutine frame, even if the body stops itself.
    entry.running = true;
    Routine::Handle h = entry.routine.handle();
    h.resume();
    entry.running = false;
    // The promise caught the exception and the coroutine stopped at its final suspend point, so
    // its frame still exists and can be read here.
    if (h.promise().error) {
        const std::string what = "routine " + entry.name;
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            logFailure(entry.owner, what.c_str(), e.what());
        } catch (...) {
            logFailure(entry.owner, what.c_str(), unknownException);
        }
        entry.finished = true;
    }
    if (h.done()) entry.finished = true;
    if (entry.finished) garbage_ = true;
}

void Runtime::resumeRoutines(WaitKind kind) {
    // Routines resumed or started during this pass get tickets at or above the limit and wait for
    // a later one. For end-of-frame waits this is the sole guard, as they have no frame check.
    const std::uint64_t ticketLimit = nextTicket_;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished || e.running) continue;
        const RoutineWait& w = e.routine.handle().promise().wait;
        if (w.ticket >= ticketLimit) continue;
        bool due = false;
        switch (kind) {
            case WaitKind::Seconds:  // the frame pass resumes both frame and time waits
                // The frame test is what makes a wait of 0 s last until the next frame. Time does
                // not enter into NextFrame, so such a routine goes on while the game is paused.
                due = (w.kind == WaitKind::Seconds && frame_ > w.frame &&
                       time_ >= w.until - dueTolerance) ||
                      (w.kind == WaitKind::NextFrame && frame_ > w.frame);
                break;
            case WaitKind::PhysicsStep:
                due = w.kind == WaitKind::PhysicsStep && physicsSteps_ > w.step;
                break;
            case WaitKind::EndOfFrame:
                due = w.kind == WaitKind::EndOfFrame;
                break;
            default:
                break;
        }
        if (due) resume(e);
    }
}

void Runtime::stopRoutines(const Behaviour& owner, const std::string* name) {
    for (auto& e : routines_) {
        if (e->owner == &owner && !e->finished && (!name || e->name == *name)) {
            // Only marked here: the routine may be the one running, or resumeRoutines may be
            // walking the list. Without a name, all of the owner's routines stop.
            e->finished = true;
            garbage_ = true;
        }
    }
}

bool Runtime::routineRunning(const Behaviour& owner, const std::string& name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& e) {
        return e->owner == &owner && !e->finished && e->name == name;
    });
}

void Runtime::addDelayedCall(Behaviour& owner, const std::string& name, double delay,
                             double interval, std::function<void()> call) {
    // A negative interval means a single call and passes without a warning; 0 or a non-finite
    // value is reported and turned into one.
    if (interval == 0.0 || !std::isfinite(interval)) {
        Log::warning("repeating call \"" + name + "\" needs a positive interval; it runs once");
        interval = -1.0;
    }
    delayedCalls_.push_back(
        {&owner, name, time_ + std::max(0.0, delay), interval, std::move(call), nextTicket_++});
}

void Runtime::runDelayedCalls() {
    // A call scheduled by another call in this pass waits for the next frame, even with no delay.
    const std::uint64_t ticketLimit = nextTicket_;
    bool anyDone = false;
    for (std::size_t i = 0; i < delayedCalls_.size(); ++i) {
        DelayedCall& d = delayedCalls_[i];
        if (d.cancelled || d.ticket >= ticketLimit || time_ < d.due - dueTolerance) continue;
        // Taken out together with the call, because the reference to the entry may dangle once the
        // call has run.
        Behaviour* owner = d.owner;
        // The call may schedule more calls, which can move this entry: run a copy.
        std::function<void()> call = d.call;
        if (d.interval < 0) {
            // Marked before the call runs, so inside it the call no longer counts as pending and
            // may schedule itself again under the same name.
            d.cancelled = true;
            anyDone = true;
        } else {
            // Counted from the due time and not from now, so lateness does not add up: due at 1.0
            // with interval 0.5 and run at 1.1, it is next due at 1.5. An entry runs at most once
            // a frame, so missed repeats are made up over the following frames.
            d.due += d.interval;
        }
        dispatch(owner, "delayed call", call);
    }
    if (anyDone) eraseIf(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
}

void Runtime::cancelDelayedCalls(const Behaviour& owner, const std::string* name) {
    for (DelayedCall& d : delayedCalls_) {
        if (d.owner == &owner && !d.cancelled && (!name || d.name == *name)) {
            // Marked and not erased, because runDelayedCalls may be going through the list by
            // index.
            d.cancelled = true;
            garbage_ = true;
        }
    }
}

std::size_t Runtime::runningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& r) { return !r->finished; }));
}

std::size_t Runtime::pendingDelayedCallCount() const {
    return static_cast<std::size_t>(
        std::count_if(delayedCalls_.begin(), delayedCalls_.end(),
                      [](const DelayedCall& d) { return !d.cancelled; }));
}

bool Runtime::delayedCallPending(const Behaviour& owner, const std::string& name) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
        return d.owner == &owner && !d.cancelled && d.name == name;
    });
}

// ---- objects, creation and activation -------------------------------------------------------

SceneObject& Runtime::createObject(std::string name) {
    ++structureVersion_;
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    object.sequence_ = nextSequence_++;
    // Inside an assembly created_ stays false, which is how abandonAssembly later tells new
    // objects from those that were already alive.
    if (assembling()) {
        assemblyQueue_.push_back(&object);
    } else {
        object.created_ = true;
    }
    return object;
}

void Runtime::assemble(const std::function<void()>& build) {
    // Assemblies nest, and inner ones only change the depth. A template instantiated while a scene
    // is being assembled runs at depth 2, so its objects come to life with the rest of the scene.
    ++assemblyDepth_;
    try {
        build();
        // Runs while the depth is still 1, so objects made by an action join this assembly, and an
        // action that throws makes the whole assembly fail.
        if (assemblyDepth_ == 1) runAssemblyEndActions();
    } catch (...) {
        if (assemblyDepth_ == 1) assemblyEndActions_.clear();
        if (--assemblyDepth_ == 0) abandonAssembly();
        throw;
    }
    if (--assemblyDepth_ == 0) finishAssembly();
}

void Runtime::atAssemblyEnd(std::function<void()> action) {
    if (!assembling()) {
        action();
        return;
    }
    assemblyEndActions_.push_back(std::move(action));
}

void Runtime::runAssemblyEndActions() {
    // An action may register more; they run in the same pass.
    while (!assemblyEndActions_.empty()) {
        // Moved out first, because an action that registers another would otherwise change the
        // vector being walked.
        std::vector<std::function<void()>> actions = std::move(assemblyEndActions_);
        assemblyEndActions_.clear();
        for (const auto& action : actions) action();
    }
}

void Runtime::finishAssembly() {
    // The depth is already 0 and the queue is taken over, so a callback that instantiates
    // something runs a complete assembly of its own in the middle of this loop.
    std::vector<SceneObject*> queue = std::move(assemblyQueue_);
    assemblyQueue_.clear();
    for (SceneObject* object : queue) {
        if (!object->alive()) continue;
        // Objects that are inactive now are left out of the queue for good; activeChanged brings
        // them to life when they are first activated.
        if (object->activeInHierarchy_) {
            bringToLife(*object);
        }
    }
}

void Runtime::abandonAssembly() {
    // A failed assembly brings nothing to life: the objects it made go without a single
    // callback (none was created), and objects that were alive before keep what they had.
    std::vector<SceneObject*> queue = std::move(assemblyQueue_);
    assemblyQueue_.clear();
    for (SceneObject* object : queue) {
        if (object->alive() && !object->created_) destroyTree(*object);
    }
}

void Runtime::bringToLife(SceneObject& object) {
    object.created_ = true;
    // Each component gets onCreate and onEnable before the next one is touched, so an onCreate
    // cannot count on later components being ready. On reactivation the created ones skip straight
    // to onEnable. The conditions are read again after onCreate, which may have deactivated the
    // object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.alive() || c.destroyRequested_) continue;
        if (!c.created_) createComponent(c);
        if (c.enabled() && object.activeInHierarchy_ && c.alive()) enableComponent(c);
    }
}

SceneObject& Runtime::instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                  Transform* parent) {
    return instantiateUnder(
        t, parent, [&](Transform& root) { root.setPositionAndRotation(position, rotation); });
}

SceneObject& Runtime::instantiate(const Template& t, Transform* parent) {
    return instantiateUnder(t, parent, [](Transform&) {});
}

SceneObject& Runtime::instantiateUnder(const Template& t, Transform* parent,
                                       const std::function<void(Transform&)>& place) {
    if (!t)
        throw MissingReferenceError("missing reference: template \"" + t.name +
                                    "\" is not assigned");
    SceneObject* root = nullptr;
    assemble([&] {
        // Parent and position are set inside the assembly, so the first onCreate already sees the
        // final placement.
        root = &t.build();
        root->transform().setParent(parent, false);
        place(root->transform());
    });
    return *root;
}

void Runtime::componentAttached(SceneObject& object, Component& component) {
    ++structureVersion_;
    if (assembling()) {
        // Creation waits for the assembly; an object created outside it still has to be visited.
        if (std::find(assemblyQueue_.begin(), assemblyQueue_.end(), &object) ==
            assemblyQueue_.end()) {
            assemblyQueue_.push_back(&object);
        }
        return;
    }
    if (!object.activeInHierarchy_) return;  // created when the object is first activated
    createComponent(component);
    if (component.enabled() && object.activeInHierarchy_ && component.alive())
        enableComponent(component);
}

void Runtime::createComponent(Component& c) {
    // Set before the callback, so a nested bringToLife on the same object does not create the
    // component twice.
    c.created_ = true;
    c.sequence_ = nextSequence_++;
    components_.push_back(&c);
    // The entries have to stand in the order of the Phase values, which index this table. A
    // component joins only the lists whose bits it sets, and is therefore not called in other
    // phases.
    constexpr std::uint8_t phaseBits[phaseCount] = {
        Component::physicsStepCallback, Component::guiCallback, Component::updateCallback,
        Component::lateUpdateCallback};
    for (int phase = 0; phase < phaseCount; ++phase) {
        if (c.frameCallbacks_ & phaseBits[phase]) phaseComponents_[phase].push_back(&c);
    }
    dispatch(&c, "onCreate", [&c] { c.onCreate(); });
}

void Runtime::enableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyRequested_) return;
    c.enabledCalled_ = true;
    // Re-enabling a component that has not started yet renews this stamp, so its onStart waits for
    // the frame after.
    c.enabledFrame_ = frame_;
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(&c);
    }
    dispatch(&c, "onEnable", [&c] { c.onEnable(); });
}

void Runtime::disableComponent(Component& c) {
    // Pairs the callbacks: onDisable runs only after a matching onEnable, so calling this twice
    // does no harm.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    dispatch(&c, "onDisable", [&c] { c.onDisable(); });
}

void Runtime::propagateActive(SceneObject& object, bool parentActive,
                              std::vector<SceneObject*>& changed) {
    // The flags of the whole subtree are settled before any callback runs, so callbacks see the
    // final state. Parents enter the list before children, and a child switched off by itself
    // stays off when its parent is switched on.
    const bool now = parentActive && object.activeSelf_;
    if (now != object.activeInHierarchy_) {
        object.activeInHierarchy_ = now;
        changed.push_back(&object);
    }
    for (Transform* child : object.transform_.children())
        propagateActive(child->sceneObject(), now, changed);
}

void Runtime::activeChanged(SceneObject& object) {
    ++structureVersion_;
    std::vector<SceneObject*> changed;
    const SceneObject* parent = object.parent();
    propagateActive(object, parent ? parent->activeInHierarchy_ : true, changed);
    for (SceneObject* o : changed) {
        if (!o->alive()) continue;
        // Read afresh, because an earlier callback in this loop may have changed the object again.
        if (o->activeInHierarchy_) {
            if (assembling() && !o->created_) continue;  // the assembly creates it when it ends
            bringToLife(*o);
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                disableComponent(c);
                // Deactivating an object ends its behaviours' routines but leaves their delayed
                // calls scheduled; merely disabling a behaviour leaves both alone.
                if (auto* b = dynamic_cast<Behaviour*>(&c)) stopRoutines(*b, nullptr);
            }
        }
    }
}

void Runtime::behaviourEnabledChanged(Behaviour& b) {
    ++structureVersion_;
    // Nothing to do yet in these cases, as bringToLife reads enabled() when the time comes.
    if (!b.created_ || !b.sceneObject().activeInHierarchy()) return;
    if (b.enabled()) {
        enableComponent(b);
    } else {
        disableComponent(b);
    }
}

// ---- destruction and scenes -----------------------------------------------------------------

void Runtime::destroy(SceneObject& object) {
    if (!object.alive() || object.destroyRequested_) return;
    // The object stays alive until processDestroys; the flag makes repeated requests harmless.
    object.destroyRequested_ = true;
    destroyObjects_.push_back(&object);
}

void Runtime::destroy(Component& component) {
    if (!component.alive() || component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.push_back(&component);
}

void Runtime::keepAcrossLoads(SceneObject& object) {
    Transform& root = object.transform().root();
    // Scene loads look at this flag on roots only, so keeping a child keeps its whole tree.
    root.sceneObject().persistent_ = true;
}

void Runtime::processDestroys() {
    // Destroy callbacks may ask for more destruction; keep going until the queues are empty.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++round) {
        ++structureVersion_;
        // The queues are taken over each round, so requests from the callbacks below land in the
        // next one. Whatever is left after 64 rounds stays queued for the next frame.
        std::vector<Component*> components = std::move(destroyComponents_);
        std::vector<SceneObject*> objects = std::move(destroyObjects_);
        destroyComponents_.clear();
        destroyObjects_.clear();
        for (Component* c : components) {
            if (!c->alive()) continue;
            disableComponent(*c);
            if (c->created_) dispatch(c, "onDestroy", [c] { c->onDestroy(); });
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                stopRoutines(*b, nullptr);
                cancelDelayedCalls(*b, nullptr);
            }
            c->markDead();
        }
        for (SceneObject* o : objects) destroyTree(*o);
        garbage_ = true;
        deadObjects_ = true;
    }
}

void Runtime::destroyTree(SceneObject& root) {
    ++structureVersion_;
    if (!root.alive()) return;
    std::vector<SceneObject*> tree;
    // An explicit stack gives parents before children; pushing the children in reverse makes them
    // come off in sibling order.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->alive()) continue;
        tree.push_back(o);
        const auto& children = o->transform_.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->sceneObject());
    }
    // The whole tree is disabled before the first onDestroy, so no onDestroy meets a component of
    // the tree that is still enabled.
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            disableComponent(*o->components_[i]);
    }
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->alive()) continue;
            if (c->created_) dispatch(c, "onDestroy", [c] { c->onDestroy(); });
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                stopRoutines(*b, nullptr);
                cancelDelayedCalls(*b, nullptr);
            }
            // From here handles to the component test false, though its memory stays until
            // collectGarbage().
            c->markDead();
        }
        o->markDead();
    }
    // Only the root needs detaching: its surviving parent would keep a pointer to it, while the
    // links further down go with the tree.
    root.transform_.detachFromParent();
    garbage_ = true;
    deadObjects_ = true;
}

void Runtime::collectGarbage() {
    // Finished routines and cancelled calls only leave their own lists; the objects are swept
    // only when something was destroyed (whose routines and calls go first, as they point at
    // their owners).
    if (garbage_) {
        garbage_ = false;
        eraseIf(routines_,
                [](const auto& e) { return !e->running && (e->finished || !e->owner->alive()); });
        eraseIf(delayedCalls_,
                [](const DelayedCall& d) { return d.cancelled || !d.owner->alive(); });
    }
    if (!deadObjects_) return;
    deadObjects_ = false;
    // These tests read through the pointers, so the plain lists have to be filtered before the
    // owning lists below free what they point at.
    eraseIf(components_, [](Component* c) { return !c->alive(); });
    for (auto& components : phaseComponents_)
        eraseIf(components, [](Component* c) { return !c->alive(); });
    eraseIf(pendingStarts_, [](Component* c) { return !c->alive(); });
    eraseIf(assemblyQueue_, [](SceneObject* o) { return !o->alive(); });
    for (auto& object : objects_) {
        if (!object->alive()) continue;
        eraseIf(object->components_, [](const auto& c) { return !c->alive(); });
    }
    eraseIf(objects_, [](const auto& o) { return !o->alive(); });
}

void Runtime::loadScene(int buildIndex) {
    if (!scenes_.has(buildIndex)) {
        Log::error("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                   std::to_string(scenes_.count()) + ")");
        return;
    }
    // Only noted here and carried out at the end of the frame; of several requests in one frame
    // the last wins.
    requestedScene_ = buildIndex;
}

void Runtime::loadScene(std::string_view name) {
    if (auto index = scenes_.indexOf(name)) {
        requestedScene_ = *index;
    } else {
        Log::error("no scene named \"" + std::string(name) + "\" in the build");
    }
}

void Runtime::loadSceneNow(int buildIndex) {
    if (!scenes_.has(buildIndex))
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    // Destroys and frees the old scene's objects before returning, so call it from outside
    // component callbacks. A failure reaches the caller as an exception.
    performSceneLoad(buildIndex);
}

void Runtime::performSceneLoad(int buildIndex) {
    callServices("scene unload", &RuntimeService::sceneUnloading);
    const auto destroyScene = [this] {
        // Goes by index and rereads the size, because an onDestroy may create objects; those are
        // appended and taken down as well.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            SceneObject& o = *objects_[i];
            if (o.alive() && !o.parent() && !o.persistent_) destroyTree(o);
        }
        collectGarbage();
    };
    destroyScene();
    // Set before assembling, so callbacks of the new scene already see its name.
    activeScene_ = buildIndex;
    try {
        assemble([&] {
            scenes_.assembler(buildIndex)();
            // Checked once the whole scene is built, before anything in it comes to life.
            atAssemblyEnd([this] { refuseSharedActiveNames(*this); });
        });
    } catch (...) {
        // Half a scene would run as if it were whole: take down what the assembler built.
        destroyScene();
        // Passed on so that frame() can log it or the caller of loadSceneNow can handle it. The
        // earlier failure text is cleared only by a load that succeeds.
        throw;
    }
    sceneLoadFailure_.reset();
}

std::string Runtime::activeSceneName() const {
    return scenes_.has(activeScene_) ? scenes_.name(activeScene_) : "";
}

// ---- lookups and messages -------------------------------------------------------------------

SceneObject* Runtime::find(std::string_view name) const {
    // Walks the objects in creation order and returns the first match; inactive ones are not
    // found.
    for (const auto& o : objects_) {
        if (o->alive() && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

SceneObject* Runtime::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->alive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_) {
        if (o->alive() && o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
    }
    return found;
}

void Runtime::sendTriggerEntry(SceneObject& target, Collider& other) {
    if (!target.alive() || !target.activeInHierarchy_) return;
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        // Does not ask whether the component is enabled, so disabled ones on an active object are
        // told too. Going by index allows a callback to attach components.
        if (c->created_ && c->alive())
            dispatch(c, "onTriggerEntry", [&] { c->onTriggerEntry(other); });
    }
}

void Runtime::sendContactStart(SceneObject& target, const Collision& contact) {
    if (!target.alive() || !target.activeInHierarchy_) return;
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->created_ && c->alive())
            dispatch(c, "onContactStart", [&] { c->onContactStart(contact); });
    }
}

void Runtime::logFailure(const Component* component, const char* what, const char* message) const {
    // Builds "object/type.callback: message". Without a component, as when a pacer's owner is
    // gone, the line begins with "engine".
    std::string where =
        component ? component->name() + "/" + typeNameOf(*component) : std::string("engine");
    errors_.error(where + "." + what + ": " + message, unscaledTime_);
}

}  // namespace engine
