#include "engine/render/gl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/Matrix4.h"
#include "engine/render/gl/Window.h"
#if __has_include("engine/render/gl/UiRenderer.h")
#include "engine/render/gl/UiRenderer.h"
#define SIDESLIP_HAS_UI_RENDERER 1
#endif

namespace engine {
#ifndef SIDESLIP_HAS_UI_RENDERER
class UiRenderer {};
#endif

namespace {

const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 worldNormal;
out vec4 vertexColor;
void main() {
    worldNormal = normalMatrix * normal;
    vertexColor = color;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

const char* const fragmentSource = R"(#version 330 core
in vec3 worldNormal;
in vec4 vertexColor;
uniform vec4 materialColor;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambientColor;
uniform float unlit;
out vec4 fragColor;
void main() {
    vec4 base = materialColor * vertexColor;
    float diffuse = max(dot(normalize(worldNormal), toLight), 0.0);
    vec3 lit = base.rgb * (ambientColor + lightColor * diffuse);
    fragColor = vec4(mix(lit, base.rgb, unlit), base.a);
}
)";

struct DrawItem {
    const UploadedMesh* mesh;
    Matrix4 model;
    float normalMatrix[9];
    bool mirrored;
    Color color;
};

// Inverse transpose of the model's upper 3×3, so normals stay normal under uneven scale.
void normalMatrixOf(const Matrix4& m, float out[9], bool& mirrored) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    mirrored = det < 0;
    const float s = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Cofactor matrix / det = inverse transpose; stored column-major.
    const float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                             {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                             {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] * s;
}

}  // namespace

GlRenderer::GlRenderer(Runtime& runtime, Window& window)
    : runtime_(&runtime), window_(&window), lit_(vertexSource, fragmentSource) {
#ifdef SIDESLIP_HAS_UI_RENDERER
    ui_ = std::make_unique<UiRenderer>();
#endif
}

GlRenderer::~GlRenderer() = default;

GlRenderer::GlObjects GlRenderer::glObjects() const {
    return {meshes_.size(), ui_ ? ui_->textLines() : 0};
}

void GlRenderer::requestScreenshot(std::filesystem::path file) {
    screenshotFile_ = std::move(file);
    screenshotError_.reset();
}

void GlRenderer::render() {
    int width = 0, height = 0;
    window_->drawableSize(width, height);
    if (width < 1 || height < 1) return;
    const bool resized = width != Screen::width() || height != Screen::height();
    if (resized) Screen::setSize(width, height);
    applyScreenSettings();

    // Anti-aliasing set without its expensive change waits for the next reset (a resize).
    const QualityLevel& quality = QualitySettings::currentLevel();
    if (quality.antiAliasing != samples_ &&
        (resized || !QualitySettings::expensiveChangesPending())) {
        samples_ = quality.antiAliasing;
        QualitySettings::expensiveChangesApplied();
    }
    const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    const bool offscreen = scale < 1 || samples_ > 0;
    if (offscreen) {
        target_.bind(std::max(1, static_cast<int>(std::lround(width * scale))),
                     std::max(1, static_cast<int>(std::lround(height * scale))), samples_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    glDepthMask(GL_TRUE);
    glClearColor(skyColor.r, skyColor.g, skyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (Camera* camera : Camera::allCameras()) drawCamera(*camera, aspect);
    Camera::setRendering(nullptr);
    if (offscreen) target_.present(width, height);
#ifdef SIDESLIP_HAS_UI_RENDERER
    ui_->draw(*runtime_, width, height);
#endif
    if (screenshotFile_) takeScreenshot(width, height);
    window_->swap();
    meshes_.collect();
}

void GlRenderer::applyScreenSettings() {
    const int sleep = Screen::sleepTimeout();
    if (sleep != appliedSleep_) {
        // SDL knows only "may blank" or "keep on"; a timeout in seconds is the system's to keep.
        if (sleep == Screen::neverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        appliedSleep_ = sleep;
    }
    const CursorLockMode lock = Screen::cursorLockState();
    const bool visible = Screen::cursorVisible();
    if (lock != appliedLock_ || visible != appliedCursorVisible_) {
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(window_->handle(),
                          lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(visible && lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
        appliedLock_ = lock;
        appliedCursorVisible_ = visible;
    }
}

void GlRenderer::drawCamera(Camera& camera, float aspect) {
    Camera::setRendering(&camera);
    const Transform& eye = camera.transform();
    const Matrix4 projection =
        camera.orthographic
            ? Matrix4::orthographic(camera.orthographicSize, aspect, camera.nearClipPlane,
                                    camera.farClipPlane)
            : Matrix4::perspective(camera.fieldOfView * 3.14159265f / 180.0f, aspect,
                                   camera.nearClipPlane, camera.farClipPlane);
    const Matrix4 viewProjection = projection * Matrix4::view(eye.position(), eye.rotation());

    const bool shadows = QualitySettings::currentLevel().shadows;
    std::vector<DrawItem> opaque, translucent;
    for (MeshRenderer* renderer : runtime_->findObjectsOfType<MeshRenderer>()) {
        if (!renderer->activeAndEnabled() || !renderer->sharedMaterial()) continue;
        if (renderer->shadow && !shadows) continue;
        const MeshFilter* filter = renderer->getComponent<MeshFilter>();
        if (!filter || !filter->mesh() || filter->mesh()->triangles().empty()) continue;
        const Transform& t = renderer->transform();
        DrawItem item{&meshes_.get(filter->mesh()),
                      Matrix4::fromAxes(t.transformVector({1, 0, 0}), t.transformVector({0, 1, 0}),
                                        t.transformVector({0, 0, 1}), t.position()),
                      {},
                      false,
                      renderer->sharedMaterial()->color()};
        normalMatrixOf(item.model, item.normalMatrix, item.mirrored);
        (item.mesh->translucent || item.color.a < 1 ? translucent : opaque).push_back(item);
    }

    glUseProgram(lit_.id());
    glUniformMatrix4fv(lit_.uniform("viewProjection"), 1, GL_FALSE, viewProjection.m.data());
    const Vector3 toLight = (lightDirection * -1.0f).normalized();
    glUniform3f(lit_.uniform("toLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(lit_.uniform("lightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(lit_.uniform("ambientColor"), ambientColor.r, ambientColor.g, ambientColor.b);
    glUniform1f(lit_.uniform("unlit"), 0);
    const GLint model = lit_.uniform("model");
    const GLint normal = lit_.uniform("normalMatrix");
    const GLint color = lit_.uniform("materialColor");
    auto draw = [&](const DrawItem& item) {
        // A mirrored object's triangles turn the other way round on screen.
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
        glUniformMatrix4fv(model, 1, GL_FALSE, item.model.m.data());
        glUniformMatrix3fv(normal, 1, GL_FALSE, item.normalMatrix);
        glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindVertexArray(item.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawItem& item : opaque) draw(item);

    // Translucent surfaces lie on others (skid marks on the road): no depth writes, and pulled
    // slightly towards the eye so they do not flicker against what they lie on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glDisable(GL_CULL_FACE);
    for (const DrawItem& item : translucent) draw(item);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::takeScreenshot(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; PNG's top down. The image is opaque whatever the alpha held.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * y));
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::string error;
    if (!PngWriter::write(*screenshotFile_, width, height, flipped, error))
        screenshotError_ = error;
    else
        screenshotError_ = std::string();
    screenshotFile_.reset();
    lastScreenshot_ = {width, height, std::move(flipped)};
}

}  // namespace engine
