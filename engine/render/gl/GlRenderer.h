#pragma once
// Draws the scene through OpenGL at phase 9 of the frame: every enabled camera's view of the
// sky, then of every enabled MeshRenderer (opaque first, then translucent meshes such as skid
// marks blended over them), lit by one directional light and ambient and fading into the haze
// with distance, then the particles, then the UI, then shows the frame. Bodies are drawn
// between their last two physics steps (DrawnPoses).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/DrawnPoses.h"
#include "engine/render/gl/MeshUpload.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

class Window;
class UiRenderer;

class GlRenderer : public RuntimeService {
public:
    // The sky runs from the haze at the horizon up to a deeper blue; distance fog fades the
    // far ground into the same haze, so the world has no visible edge.
    static constexpr Color zenithColor{0.30f, 0.52f, 0.85f, 1};
    static constexpr Color horizonColor{0.72f, 0.83f, 0.93f, 1};
    static constexpr Color fogColor{0.74f, 0.82f, 0.89f, 1};

    GlRenderer(Runtime& runtime, Window& window);
    ~GlRenderer() override;

    // RGBA pixels, top row first.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    void render() override;

    // The next rendered frame is also written to `file` as PNG, before it is shown.
    void requestScreenshot(std::filesystem::path file);
    // Empty once written; the error of a failed screenshot otherwise.
    const std::optional<std::string>& screenshotError() const { return screenshotError_; }
    bool screenshotPending() const { return screenshotFile_.has_value(); }
    // The pixels of the last screenshot taken.
    const Image& lastScreenshot() const { return lastScreenshot_; }

    // What the renderer holds in GL now, beyond its fixed shaders and buffers: a scene that
    // goes should take its share of these with it.
    struct GlObjects {
        std::size_t meshes = 0;     // a vertex array and two buffers each
        std::size_t textLines = 0;  // a texture each
    };
    GlObjects glObjects() const;

    Vector3 lightDirection = Vector3(0.35f, -0.8f, 0.45f);  // towards where the light goes
    Color lightColor{1, 0.97f, 0.9f, 1};
    Color ambientColor{0.45f, 0.48f, 0.55f, 1};
    float fogStart = 70;          // m from the eye where the haze begins
    float fogEnd = 520;           // m where it hides everything
    float asphaltTileMetres = 9;  // m of road one repeat of the asphalt grain covers

private:
    void drawCamera(class Camera& camera, float aspect);
    void applyScreenSettings();
    void takeScreenshot(int width, int height);

    Runtime* runtime_;
    Window* window_;
    // The lit program in the variants draws ask for: bits of ground detail, the sun's shadow
    // and the highlight, each compiled the first time it is needed.
    static constexpr int litDetail = 1, litShadow = 2, litSpecular = 4;
    struct LitProgram {
        std::unique_ptr<ShaderProgram> program;
        std::uint64_t preparedFor = 0;  // the camera pass its shared uniforms were set for
        GLint model = -1, normal = -1, color = -1, unlit = -1, specular = -1, shininess = -1;
    };
    LitProgram& litProgram(int features);
    // The variant bits a material asks for (the shadow is the level's).
    static int litFeatures(const class Material& material);
    std::array<LitProgram, 8> lit_;
    std::uint64_t cameraPass_ = 0;
    ShaderProgram sky_;
    std::unique_ptr<class FullScreenTriangle> skyTriangle_;
    GLuint asphalt_ = 0;
    std::unique_ptr<class ParticleDrawing> particles_;
    std::unique_ptr<class ShadowMap> shadowMap_;
    std::unique_ptr<class EdgeFilter> edgeFilter_;  // made when a level first asks for it
    MeshUpload meshes_;
    DrawnPoses poses_;
    RenderTarget target_;
    int samples_ = -1;  // anti-aliasing in force
    int appliedSleep_ = -3;
    CursorLockMode appliedLock_ = CursorLockMode::None;
    bool appliedCursorVisible_ = true;
    std::unique_ptr<UiRenderer> ui_;
    std::optional<std::filesystem::path> screenshotFile_;
    std::optional<std::string> screenshotError_;
    Image lastScreenshot_;
};

}  // namespace engine
