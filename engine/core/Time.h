#pragma once
// Game-facing clocks of the running runtime. Inside physics steps deltaTime() is the fixed step.
#include <cstdint>

namespace engine::Time {

float deltaTime();
float unscaledDeltaTime();
double time();
double unscaledTime();
double realtimeSinceStartup();
float timeScale();
void setTimeScale(float scale);
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
std::uint64_t frameCount();

}  // namespace engine::Time
