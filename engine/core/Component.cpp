/*
 * Forwards a behaviour's routines and delayed calls to the Runtime of its scene object, passing
 * the behaviour itself along; only the enabled flag is kept here. The runtime is reached through
 * the owner pointer, which is still null in a constructor, so these calls must wait until the
 * component is on an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::setEnabled(bool enabled) {
    // An unchanged value returns early, so the runtime hears only of real changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already written, so enabled() gives the new value during this call.
    sceneObject().runtime().behaviourEnabledChanged(*this);
}

void Behaviour::startRoutine(const std::string& name, Routine routine) {
    sceneObject().runtime().startRoutine(*this, name, std::move(routine));
}

void Behaviour::stopRoutine(const std::string& name) {
    sceneObject().runtime().stopRoutines(*this, &name);
}

void Behaviour::stopAllRoutines() {
    // A null name means no filter, where stopRoutine passes the name to match.
    sceneObject().runtime().stopRoutines(*this, nullptr);
}

bool Behaviour::isRoutineRunning(const std::string& name) const {
    return sceneObject().runtime().routineRunning(*this, name);
}

void Behaviour::callLater(const std::string& name, double delaySeconds,
                          std::function<void()> call) {
    // The -1.0 stands where callRepeating passes its interval, marking a single call.
    sceneObject().runtime().addDelayedCall(*this, name, delaySeconds, -1.0, std::move(call));
}

void Behaviour::callRepeating(const std::string& name, double delaySeconds, double intervalSeconds,
                              std::function<void()> call) {
    sceneObject().runtime().addDelayedCall(*this, name, delaySeconds, intervalSeconds,
                                           std::move(call));
}

void Behaviour::cancelCall(const std::string& name) {
    sceneObject().runtime().cancelDelayedCalls(*this, &name);
}

void Behaviour::cancelAllCalls() {
    sceneObject().runtime().cancelDelayedCalls(*this, nullptr);
}

bool Behaviour::isCallPending(const std::string& name) const {
    return sceneObject().runtime().delayedCallPending(*this, name);
}

}  // namespace engine
