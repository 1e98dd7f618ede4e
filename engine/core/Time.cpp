/*
 * Forwards every clock read and setting to the current runtime. No time is stored here, so the
 * same call can give another value once a different runtime is current.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine::Time {

float deltaTime() {
    return Runtime::current().deltaTime();
}
float unscaledDeltaTime() {
    return Runtime::current().unscaledDeltaTime();
}
double time() {
    return Runtime::current().time();
}
double unscaledTime() {
    return Runtime::current().unscaledTime();
}
double realtimeSinceStartup() {
    return Runtime::current().realtimeSinceStartup();
}
float timeScale() {
    return Runtime::current().timeScale();
}
void setTimeScale(float scale) {
    Runtime::current().setTimeScale(scale);
}
float fixedDeltaTime() {
    // The result is a float, so a step of 0.02 comes back as the nearest float to it.
    return static_cast<float>(Runtime::current().fixedStep());
}
void setFixedDeltaTime(float seconds) {
    Runtime::current().setFixedStep(seconds);
}
std::uint64_t frameCount() {
    return Runtime::current().frameCount();
}

}  // namespace engine::Time
