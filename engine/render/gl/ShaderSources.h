#pragma once
// Every shader the renderer builds, written in the GLSL that desktop GL 3.3 core and OpenGL
// ES 3.0 share. The version line, and on ES the default float precision, are put in front when
// a program is built, so the same sources serve a phone; a test compiles each as GLSL ES 3.00.
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct ShaderSource {
    const char* name;
    const char* options;   // the words the source tests with #ifdef, space separated
    const char* vertex;    // without the version line
    const char* fragment;  // without the version line
};

namespace shaders {

extern const ShaderSource lit;          // meshes: sun, shadow, ambient, highlight, detail, fog
extern const ShaderSource shadowDepth;  // casters seen from the sun, depth only
extern const ShaderSource sky;          // the sky's gradient down to the haze at the horizon
extern const ShaderSource edgeFilter;   // the frame's edges smoothed (fast approximate AA)
extern const ShaderSource particles;    // soft round billboards
extern const ShaderSource ui;           // shapes and text

std::span<const ShaderSource* const> all();

// `body` with the version line for desktop GL 3.3 core, or for GLSL ES 3.00, and a #define
// for each of the space-separated `defines`.
std::string versioned(const char* body, bool es, std::string_view defines = {});

}  // namespace shaders
}  // namespace engine
