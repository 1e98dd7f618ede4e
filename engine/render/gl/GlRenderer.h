#pragma once
// Draws the scene through OpenGL at phase 9 of the frame: every enabled camera's view of every
// enabled MeshRenderer (opaque first, then translucent meshes such as skid marks blended over
// them), lit by one directional light and ambient, then the UI, then shows the frame.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/MeshUpload.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

class Window;
class UiRenderer;

class GlRenderer : public RuntimeService {
public:
    static constexpr Color skyColor{0.53f, 0.74f, 0.92f, 1};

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

private:
    void drawCamera(class Camera& camera, float aspect);
    void applyScreenSettings();
    void takeScreenshot(int width, int height);

    Runtime* runtime_;
    Window* window_;
    ShaderProgram lit_;
    MeshUpload meshes_;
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
