#include "engine/render/gl/ShaderSources.h"

#include <array>

namespace engine::shaders {

// Distance fog: the share of the haze colour laid over a surface `dist` metres away.
#define SIDESLIP_FOG                                                                    \
    "uniform vec3 fogColor;\n"                                                          \
    "uniform vec2 fogRange;\n" /* m: where it starts and where it hides everything */   \
    "float fogAmount(float dist) {\n"                                                   \
    "    float t = clamp((dist - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);\n" \
    "    return t * t * (3.0 - 2.0 * t);\n"                                             \
    "}\n"

const ShaderSource lit{"lit",
                       R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 vertexColor;
void main() {
    worldNormal = normalMatrix * normal;
    vertexColor = color;
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    gl_Position = viewProjection * world;
}
)",
                       SIDESLIP_FOG R"(in vec3 worldNormal;
in vec3 worldPosition;
in vec4 vertexColor;
uniform vec4 materialColor;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambientColor;
uniform vec3 eyePosition;
uniform float unlit;      // share of the colour shown as it is (lamps, markings)
uniform float specular;   // strength of the sun's highlight
uniform float shininess;  // how tight the highlight is
uniform float detail;     // 1 where the ground detail texture darkens the surface
uniform float detailScale;  // texture repeats per metre, laid on the world's x and z
uniform sampler2D detailTexture;
out vec4 fragColor;
void main() {
    vec4 base = materialColor * vertexColor;
    if (detail > 0.0) {
        float grain = texture(detailTexture, worldPosition.xz * detailScale).r;
        base.rgb *= mix(1.0, 0.6 + 0.8 * grain, detail);
    }
    vec3 n = normalize(worldNormal);
    vec3 toEye = eyePosition - worldPosition;
    float dist = length(toEye);
    toEye /= max(dist, 1e-4);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 halfway = normalize(toLight + toEye);
    float shine = diffuse > 0.0 ? specular * pow(max(dot(n, halfway), 0.0), shininess) : 0.0;
    vec3 lit = base.rgb * (ambientColor + lightColor * diffuse) + lightColor * shine;
    vec3 shown = mix(lit, base.rgb, unlit);
    fragColor = vec4(mix(shown, fogColor, fogAmount(dist)), base.a);
}
)"};

const ShaderSource sky{"sky",
                       R"(layout(location = 0) in vec2 corner;
out vec2 screen;
void main() {
    screen = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)",
                       R"(in vec2 screen;
uniform vec3 eyeForward;
uniform vec3 eyeRight;  // scaled by the view's half width at unit distance
uniform vec3 eyeUp;     // scaled by the view's half height at unit distance
uniform vec3 zenithColor;
uniform vec3 horizonColor;
uniform vec3 fogColor;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(eyeForward + screen.x * eyeRight + screen.y * eyeUp);
    float up = ray.y;
    vec3 above = mix(horizonColor, zenithColor, pow(clamp(up, 0.0, 1.0), 0.55));
    // Just above the horizon the sky sinks into the haze the fog lays over the far ground.
    vec3 shown = mix(fogColor, above, smoothstep(-0.02, 0.08, up));
    fragColor = vec4(shown, 1.0);
}
)"};

const ShaderSource particles{"particles",
                             R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 corner;
uniform mat4 viewProjection;
out vec4 vertexColor;
out vec2 spot;
out vec3 worldPosition;
void main() {
    vertexColor = color;
    spot = corner;
    worldPosition = position;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)",
                             SIDESLIP_FOG R"(in vec4 vertexColor;
in vec2 spot;
in vec3 worldPosition;
uniform vec3 eyePosition;
uniform float additive;  // 1 for glowing sparks: fog dims them instead of tinting them
out vec4 fragColor;
void main() {
    // Soft round puffs: full in the middle, nothing at the rim.
    float r = length(spot);
    float soft = 1.0 - smoothstep(0.35, 1.0, r);
    float fog = fogAmount(length(eyePosition - worldPosition));
    vec3 rgb = mix(mix(vertexColor.rgb, fogColor, fog), vertexColor.rgb, additive);
    fragColor = vec4(rgb, vertexColor.a * soft * (1.0 - fog * additive));
}
)"};

const ShaderSource ui{"ui",
                      R"(layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 screenSize;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = color;
    vUv = uv;
    gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)",
                      R"(in vec4 vColor;
in vec2 vUv;
uniform sampler2D image;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(image, vUv);
}
)"};

#undef SIDESLIP_FOG

std::span<const ShaderSource* const> all() {
    static const std::array<const ShaderSource*, 4> every{&lit, &sky, &particles, &ui};
    return every;
}

std::string versioned(const char* body, bool es) {
    return std::string(es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") +
           body;
}

}  // namespace engine::shaders
