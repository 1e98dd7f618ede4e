/*
 * Holds the GLSL bodies of the programs and completes them into source a driver accepts. The
 * bodies carry no version line, because desktop GL and GL ES need different ones; versioned adds
 * it together with the options asked for. Input locations and uniform names here are a contract
 * with the C++ code that fills them, and a mistyped uniform name just yields location -1, which GL
 * ignores silently. The fog formula is a macro pasted into the shaders that need it, so they fade
 * alike.
 */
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

const ShaderSource lit{"lit", "DETAIL SHADOW SPECULAR",
                       R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
uniform mat4 lightViewProjection;  // orthographic, so the map's coordinates interpolate exactly
uniform vec3 eyePosition;
)" SIDESLIP_FOG R"(
// Software GL pays for every value carried to the pixels, so each variant carries only its own.
out vec3 worldNormal;
out vec4 vertexColor;
out float fog;  // share of the haze over the surface, worked out per vertex
#if defined(DETAIL) || defined(SPECULAR)
out vec3 worldPosition;
#endif
#ifdef SHADOW
out vec3 mapPosition;
#endif
void main() {
    worldNormal = normalMatrix * normal;
    vertexColor = color;
    vec4 world = model * vec4(position, 1.0);
#if defined(DETAIL) || defined(SPECULAR)
    worldPosition = world.xyz;
#endif
#ifdef SHADOW
    mapPosition = (lightViewProjection * world).xyz * 0.5 + 0.5;
#endif
    fog = fogAmount(length(eyePosition - world.xyz));
    gl_Position = viewProjection * world;
}
)",
                       R"(in vec3 worldNormal;
in vec4 vertexColor;
in float fog;
uniform vec3 fogColor;
#if defined(DETAIL) || defined(SPECULAR)
in vec3 worldPosition;
#endif
#ifdef SHADOW
in vec3 mapPosition;
#endif
uniform vec4 materialColor;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambientColor;
uniform vec3 eyePosition;
uniform float unlit;      // share of the colour shown as it is (lamps, markings)
uniform float specular;   // strength of the sun's highlight
uniform float shininess;  // how tight the highlight is
uniform float detailScale;  // texture repeats per metre, laid on the world's x and z
uniform sampler2D detailTexture;
uniform highp sampler2DShadow shadowMap;
uniform float shadowStrength;  // share of the sunlight a shadow takes; 0 without a map
out vec4 fragColor;
void main() {
    vec4 base = materialColor * vertexColor;
    // Software GL runs both sides of a branch, so each costly part is a variant of the
    // program (DETAIL, SHADOW, SPECULAR defined) rather than an if on a uniform.
#ifdef DETAIL
    base.rgb *= 0.75 + 0.5 * texture(detailTexture, worldPosition.xz * detailScale).r;
#endif
    vec3 n = normalize(worldNormal);
    float diffuse = max(dot(n, toLight), 0.0);
    float sun = 1.0;
#ifdef SHADOW
    // One tap: the map's linear filter already softens it over 2 x 2 texels. Outside the
    // map's square nothing is shadowed (beyond its far side the depth compared clamps to 1).
    vec2 inside = step(vec2(0.0), mapPosition.xy) * step(mapPosition.xy, vec2(1.0));
    sun = 1.0 - shadowStrength * inside.x * inside.y * (1.0 - texture(shadowMap, mapPosition));
#endif
    vec3 lit = base.rgb * (ambientColor + lightColor * (diffuse * sun));
#ifdef SPECULAR
    vec3 halfway = normalize(toLight + normalize(eyePosition - worldPosition));
    float shine = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), shininess) : 0.0;
    lit += lightColor * (specular * sun * shine);
#endif
    vec3 shown = mix(lit, base.rgb, unlit);
    fragColor = vec4(mix(shown, fogColor, fog), base.a);
}
)"};

// Draws depth alone: the fragment stage is empty because the rasteriser writes depth by itself.
// For the lookup in lit to line up, viewProjection here has to be the matrix lit receives as
// lightViewProjection.
const ShaderSource shadowDepth{"shadowDepth", "",
                               R"(layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 viewProjection;
void main() {
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)",
                               R"(void main() {
}
)"};

const ShaderSource sky{"sky", "",
                       R"(layout(location = 0) in vec2 corner;
uniform vec3 eyeForward;
uniform vec3 eyeRight;  // scaled by the view's half width at unit distance
uniform vec3 eyeUp;     // scaled by the view's half height at unit distance
out vec3 ray;           // the view ray through the pixel, unnormalised (linear across the screen)
void main() {
    ray = eyeForward + corner.x * eyeRight + corner.y * eyeUp;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)",
                       R"(in vec3 ray;
uniform vec3 zenithColor;
uniform vec3 horizonColor;
uniform vec3 fogColor;
out vec4 fragColor;
void main() {
    float up = ray.y * inversesqrt(dot(ray, ray));
    vec3 above = mix(horizonColor, zenithColor, sqrt(clamp(up, 0.0, 1.0)));
    // Just above the horizon the sky sinks into the haze the fog lays over the far ground.
    vec3 shown = mix(fogColor, above, clamp((up + 0.02) * 10.0, 0.0, 1.0));
    fragColor = vec4(shown, 1.0);
}
)"};

// Positions arrive in world space, so there is no model matrix. `spot` runs from -1 to 1 across
// the quad; alpha is full within 0.35 of the centre and zero from 1 outwards, which hides the
// quad's corners. Where the haze share is 0.5, smoke takes on half the haze colour and keeps its
// alpha, while a spark keeps its colour and loses half its alpha, since adding haze colour would
// brighten the picture.
const ShaderSource particles{"particles", "",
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

const ShaderSource edgeFilter{"edgeFilter", "",
                              R"(layout(location = 0) in vec2 corner;
out vec2 uv;
void main() {
    uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)",
                              R"(in vec2 uv;
uniform sampler2D frame;
uniform vec2 texel;  // one pixel of the picture, in its 0..1 coordinates
out vec4 fragColor;
float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec3 centre = texture(frame, uv).rgb;
    float m = luma(centre);
    float nw = luma(texture(frame, uv + vec2(-1.0, -1.0) * texel).rgb);
    float ne = luma(texture(frame, uv + vec2(1.0, -1.0) * texel).rgb);
    float sw = luma(texture(frame, uv + vec2(-1.0, 1.0) * texel).rgb);
    float se = luma(texture(frame, uv + vec2(1.0, 1.0) * texel).rgb);
    float lowest = min(m, min(min(nw, ne), min(sw, se)));
    float highest = max(m, max(max(nw, ne), max(sw, se)));
    // Flat areas keep their pixel: only an edge's contrast is worth the blend.
    if (highest - lowest < max(0.05, highest * 0.125)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // Across the brightness change is the edge's normal; blend along the edge, at right angles.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
    along = clamp(along * scale, vec2(-8.0), vec2(8.0)) * texel;
    vec3 near = 0.5 * (texture(frame, uv - along * (1.0 / 6.0)).rgb +
                       texture(frame, uv + along * (1.0 / 6.0)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(frame, uv - along * 0.5).rgb +
                                     texture(frame, uv + along * 0.5).rgb);
    float w = luma(wide);
    // The wide blend reached past the edge into something else: keep the near one.
    fragColor = vec4(w < lowest || w > highest ? near : wide, 1.0);
}
)"};

// Maps positions from 0..screenSize to -1..1, so x = 960 on a 1920 wide screen lands at 0. There
// is no flip, so y = 0 is the bottom edge. Colour is multiplied by the image in every case, so a
// plain shape needs a white texture bound.
const ShaderSource ui{"ui", "",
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

// The span points into a static array, so callers may keep it.
std::span<const ShaderSource* const> all() {
    // Kept by hand: a new source has to be added here and the count raised with it.
    static const std::array<const ShaderSource*, 6> every{&lit,       &shadowDepth, &sky,
                                                          &particles, &edgeFilter,  &ui};
    return every;
}

// The version line has to come first in a shader, and the defines before the body that tests them.
// The ES text also sets a float precision, because ES fragment shaders have no default one.
std::string versioned(const char* body, bool es, std::string_view defines) {
    std::string source = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // Splits at spaces: "DETAIL SHADOW" gives the pieces [0, 6) and [7, 13), then `at` is 14 and
    // the loop ends. Doubled spaces give an empty piece, which is skipped, and an empty string
    // adds no defines.
    for (std::size_t at = 0; at < defines.size();) {
        std::size_t end = defines.find(' ', at);
        if (end == std::string_view::npos) end = defines.size();
        if (end > at) source += "#define " + std::string(defines.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    return source + body;
}

}  // namespace engine::shaders
