/*
 * Draws a whole frame: it picks a render target from the quality level, draws each camera's view
 * into it, brings it to the window, adds the interface, then takes a requested screenshot and
 * swaps. A camera's view is built from a list of draw items, split into opaque and translucent,
 * and passes through shadow map, opaque surfaces, sky, translucent surfaces and particles in that
 * order. Shader variants are compiled when first needed and shared between cameras. Drawn poses,
 * uploaded meshes and GL state are shared by the passes, so their order matters.
 */
#include "engine/render/gl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/AsphaltTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/EdgeFilter.h"
#include "engine/render/gl/FullScreenTriangle.h"
#include "engine/render/gl/Matrix4.h"
#include "engine/render/gl/ParticleDrawing.h"
#include "engine/render/gl/ShadowMap.h"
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

// One mesh to draw for one camera. `mesh` points into the mesh cache while further meshes are
// being fetched, so the cache must not move its entries, and collecting must wait until the
// cameras are done.
struct DrawItem {
    const UploadedMesh* mesh;
    Matrix4 model;
    float normalMatrix[9];
    bool mirrored;
    Color color;
    const Material* material;
    bool castsShadow;
};

// With the 16 m radius below, the map reaches from about 6 m behind the eye to 26 m ahead along
// the view.
constexpr float shadowReach = 10;       // m ahead of the eye the shadow map is centred
constexpr float shadowRadius = 16;      // m it covers around that point
constexpr float shadowStrength = 0.7f;  // share of the sunlight a car's shadow takes

constexpr int asphaltTextureSize = 256;  // texels a side

// Inverse transpose of the model's upper 3×3, so normals stay normal under uneven scale.
void normalMatrixOf(const Matrix4& m, float out[9], bool& mirrored) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A negative determinant means the transform flips handedness, as a scale of −1 on one axis
    // does; drawing then swaps the front face.
    mirrored = det < 0;
    // A model flattened to almost no volume has no inverse; a factor of 0 gives zero normals
    // instead of infinities. For a scale of (2, 1, 1) the determinant is 2 and the cofactors 1, 2,
    // 2, so the diagonal becomes 0.5, 1, 1.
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
    : runtime_(&runtime), window_(&window), sky_(shaders::sky) {
    // Frames come faster than physics steps: draw bodies between their last two steps.
    runtime.setPoseInterpolation(true);
#ifdef SIDESLIP_HAS_UI_RENDERER
    ui_ = std::make_unique<UiRenderer>();
#endif
    particles_ = std::make_unique<ParticleDrawing>();
    shadowMap_ = std::make_unique<ShadowMap>();
    skyTriangle_ = std::make_unique<FullScreenTriangle>();
    // The asphalt grain, mipmapped so it settles to grey in the distance instead of shimmering.
    const std::vector<std::uint8_t> grain = AsphaltTexture::generate(asphaltTextureSize);
    glGenTextures(1, &asphalt_);
    glBindTexture(GL_TEXTURE_2D, asphalt_);
    // Rows of one-byte texels are tightly packed. GL's default alignment of 4 happens to suit 256
    // texels, but a width such as 250 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, asphaltTextureSize, asphaltTextureSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, grain.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mip level a pixel (no blend between two): half the texel reads, and the grain is fine
    // enough that the step between levels does not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeats because the shader's detail scale is one over the tile's size in metres, so
    // coordinates run well past 1 along a road.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlRenderer::~GlRenderer() {
    // The runtime is held by pointer and used here, so it must outlive the renderer.
    runtime_->setPoseInterpolation(false);
}

GlRenderer::GlObjects GlRenderer::glObjects() const {
    return {meshes_.size(), ui_ ? ui_->textLines() : 0};
}

void GlRenderer::requestScreenshot(std::filesystem::path file) {
    // Only noted here; the next frame drawn takes the picture. A second request before then
    // replaces the first. An unset error means no result yet, while an empty string later means
    // success.
    screenshotFile_ = std::move(file);
    screenshotError_.reset();
}

void GlRenderer::render() {
    int width = 0, height = 0;
    window_->drawableSize(width, height);
    // A window without area has nothing to draw and would divide by zero in the aspect. A
    // requested screenshot stays waiting for a later frame.
    if (width < 1 || height < 1) return;
    const bool resized = width != Screen::width() || height != Screen::height();
    if (resized) Screen::setSize(width, height);
    applyScreenSettings();
    // Must come before the first camera, so that bodies and parents are looked up afresh for this
    // frame.
    poses_.clear();

    // Anti-aliasing set without its expensive change waits for the next reset (a resize).
    const QualityLevel& quality = QualitySettings::currentLevel();
    if (quality.antiAliasing != samples_ &&
        (resized || !QualitySettings::expensiveChangesPending())) {
        samples_ = quality.antiAliasing;
        QualitySettings::expensiveChangesApplied();
    }
    // The clamp keeps a level from content within 0.1 to 1. At 0.75 a 1280 × 720 window is drawn
    // at 960 × 540, and the lower bound of 1 keeps a tiny window from rounding to nothing.
    const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    const int drawWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int drawHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    // Multisampled pictures resolve through the render target; the edge filter smooths one
    // that was drawn without.
    const bool smoothed = quality.edgeSmoothing && samples_ <= 0;
    // With the built-in levels and no multisampling, Low goes through the render target because of
    // its scale, Medium draws straight to the window and High uses the edge filter.
    const bool offscreen = !smoothed && (scale < 1 || samples_ > 0);
    if (smoothed) {
        if (!edgeFilter_) edgeFilter_ = std::make_unique<EdgeFilter>();
        edgeFilter_->bind(drawWidth, drawHeight);
    } else if (offscreen) {
        target_.bind(drawWidth, drawHeight, samples_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    // glClear obeys the depth mask, so with writes left off the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(horizonColor.r, horizonColor.g, horizonColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The target is cleared once, not per camera: later cameras draw over the picture and depths
    // of earlier ones.
    for (Camera* camera : Camera::allCameras()) drawCamera(*camera, aspect);
    Camera::setRendering(nullptr);
    if (smoothed) edgeFilter_->present(width, height);
    if (offscreen) target_.present(width, height);
#ifdef SIDESLIP_HAS_UI_RENDERER
    // Drawn after the scene has reached the window, so text and menus keep full resolution at a
    // lower render scale.
    ui_->draw(*runtime_, width, height);
#endif
    // Taken before the swap, because the back buffer's contents are undefined after it.
    if (screenshotFile_) takeScreenshot(width, height);
    window_->swap();
    meshes_.collect();
}

int GlRenderer::litFeatures(const Material& material) {
    // The features a material asks for, as bits. Shadows depend on the camera's level instead and
    // are added when drawing.
    return (material.groundDetail ? litDetail : 0) | (material.specular > 0 ? litSpecular : 0);
}

GlRenderer::LitProgram& GlRenderer::litProgram(int features) {
    // The bits are the index, so `lit_` needs a slot for each combination of them. The first use
    // of a combination compiles its program; the uniforms looked up here are those set for every
    // item.
    LitProgram& lit = lit_[static_cast<std::size_t>(features)];
    if (lit.program) return lit;
    std::string defines;
    if (features & litDetail) defines += "DETAIL ";
    if (features & litShadow) defines += "SHADOW ";
    if (features & litSpecular) defines += "SPECULAR";
    lit.program = std::make_unique<ShaderProgram>(shaders::lit, defines);
    const ShaderProgram& p = *lit.program;
    lit.model = p.uniform("model");
    lit.normal = p.uniform("normalMatrix");
    lit.color = p.uniform("materialColor");
    lit.unlit = p.uniform("unlit");
    lit.specular = p.uniform("specular");
    lit.shininess = p.uniform("shininess");
    return lit;
}

void GlRenderer::applyScreenSettings() {
    const int sleep = Screen::sleepTimeout();
    // SDL is called only when a setting differs from the one last applied, not on every frame.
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
        // A locked cursor is hidden even when the game asks for a visible one; a confined one
        // follows the setting.
        SDL_ShowCursor(visible && lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
        appliedLock_ = lock;
        appliedCursorVisible_ = visible;
    }
}

void GlRenderer::drawCamera(Camera& camera, float aspect) {
    Camera::setRendering(&camera);
    const Transform& eyeTransform = camera.transform();
    // The eye uses drawn poses like the objects do. Taken from the stepped transform, a camera
    // riding on a car would jitter against it.
    const Vector3 eye = poses_.position(eyeTransform);
    const Quaternion eyeRotation = poses_.rotation(eyeTransform);
    // Half the vertical angle in radians: 60 degrees gives tan(30°), about 0.577. The sky needs
    // this extent, while the projection takes the full angle.
    const float halfHeight = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    const Matrix4 projection =
        camera.orthographic
            ? Matrix4::orthographic(camera.orthographicSize, aspect, camera.nearClipPlane,
                                    camera.farClipPlane)
            : Matrix4::perspective(camera.fieldOfView * 3.14159265f / 180.0f, aspect,
                                   camera.nearClipPlane, camera.farClipPlane);
    const Matrix4 viewProjection = projection * Matrix4::view(eye, eyeRotation);
    const Vector3 forward = eyeRotation * Vector3(0, 0, 1), right = eyeRotation * Vector3(1, 0, 0),
                  up = eyeRotation * Vector3(0, 1, 0);

    const QualityLevel& quality = QualitySettings::currentLevel();
    const int shadowMapSize = quality.shadows ? quality.shadowMapSize : 0;
    // The blob stands in for a shadow only where the level draws no map.
    const bool blobs = quality.shadows && shadowMapSize <= 0;
    std::vector<DrawItem> opaque, translucent;
    for (MeshRenderer* renderer : runtime_->findObjectsOfType<MeshRenderer>()) {
        if (!renderer->activeAndEnabled() || !renderer->sharedMaterial()) continue;
        // Renderers marked `shadow` are the blobs themselves, skipped when a map is drawn or
        // shadows are off.
        if (renderer->shadow && !blobs) continue;
        const MeshFilter* filter = renderer->getComponent<MeshFilter>();
        if (!filter || !filter->mesh() || filter->mesh()->triangles().empty()) continue;
        const Material* material = renderer->sharedMaterial().get();
        // Only things riding on a moving body cast into the map, and a blob never does. Scenery
        // still receives shadows but is not drawn as a caster.
        DrawItem item{
            &meshes_.get(filter->mesh()),
            poses_.model(renderer->transform()),
            {},
            false,
            material->color(),
            material,
            shadowMapSize > 0 && !renderer->shadow && poses_.ridesOnBody(renderer->transform())};
        normalMatrixOf(item.model, item.normalMatrix, item.mirrored);
        (item.mesh->translucent || item.color.a < 1 ? translucent : opaque).push_back(item);
    }

    if (shadowMapSize > 0) {
        shadowMap_->begin(shadowMapSize, eye + forward * shadowReach, shadowRadius, lightDirection);
        for (const DrawItem& item : opaque)
            if (item.castsShadow) shadowMap_->drawCaster(*item.mesh, item.model);
        // Nothing below binds the picture's framebuffer or viewport again, so this call has to
        // leave them as they were before begin().
        shadowMap_->end();
    }

    // A new number makes every variant's `preparedFor` stale, so its camera uniforms are sent
    // again on first use.
    ++cameraPass_;
    const Vector3 toLight = (lightDirection * -1.0f).normalized();
    const bool shadowed = shadowMapSize > 0;
    // A mask over the material's features: all bits pass, or all but the grain.
    const int levelFeatures = quality.groundDetail ? ~0 : ~litDetail;
    // The variant a draw needs, made ready for this camera the first time it is used.
    const LitProgram* current = nullptr;
    // Skips work at two levels. If the program is already in use nothing is done; if it was
    // prepared earlier in this pass it is only switched to, since uniform values stay with their
    // program.
    auto use = [&](const DrawItem& item) {
        const int features =
            (litFeatures(*item.material) & levelFeatures) | (shadowed ? litShadow : 0);
        LitProgram& lit = litProgram(features);
        if (&lit == current) return;
        current = &lit;
        const ShaderProgram& p = *lit.program;
        glUseProgram(p.id());
        if (lit.preparedFor == cameraPass_) return;
        lit.preparedFor = cameraPass_;
        glUniformMatrix4fv(p.uniform("viewProjection"), 1, GL_FALSE, viewProjection.m.data());
        glUniform3f(p.uniform("toLight"), toLight.x, toLight.y, toLight.z);
        glUniform3f(p.uniform("lightColor"), lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(p.uniform("ambientColor"), ambientColor.r, ambientColor.g, ambientColor.b);
        glUniform3f(p.uniform("eyePosition"), eye.x, eye.y, eye.z);
        glUniform3f(p.uniform("fogColor"), fogColor.r, fogColor.g, fogColor.b);
        glUniform2f(p.uniform("fogRange"), fogStart, fogEnd);
        glUniform1f(p.uniform("detailScale"), 1.0f / asphaltTileMetres);
        // These unit numbers must match the bindings below: grain on unit 0, shadow map on unit 1.
        glUniform1i(p.uniform("detailTexture"), 0);
        glUniform1i(p.uniform("shadowMap"), 1);
        glUniformMatrix4fv(p.uniform("lightViewProjection"), 1, GL_FALSE,
                           shadowMap_->lightViewProjection().m.data());
        glUniform1f(p.uniform("shadowStrength"), shadowStrength);
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, asphalt_);
    auto draw = [&](const DrawItem& item) {
        // Has to run first: it sets `current`, whose uniform locations the lines below use.
        use(item);
        // A mirrored object's triangles turn the other way round on screen.
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
        glUniformMatrix4fv(current->model, 1, GL_FALSE, item.model.m.data());
        glUniformMatrix3fv(current->normal, 1, GL_FALSE, item.normalMatrix);
        glUniform4f(current->color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1f(current->unlit, item.material->emission);
        glUniform1f(current->specular, item.material->specular);
        glUniform1f(current->shininess, item.material->shininess);
        glBindVertexArray(item.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    };

    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the far plane where the sky is drawn; a strict less-than
    // test would reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Grouped by program, so each variant is switched to once.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Fewer program switches matter more here than depth order. The sort is stable, so items
        // with equal features keep the order in which they were found.
        return litFeatures(*a.material) < litFeatures(*b.material);
    });
    for (const DrawItem& item : opaque) draw(item);

    // The sky where nothing was drawn: at the far plane, after the opaque surfaces, so the
    // depth test leaves the pixels they cover unshaded.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    // Orthographic rays are parallel, so the sideways parts become 0 and each sky pixel looks
    // straight ahead.
    const float skyScale = camera.orthographic ? 0.0f : 1.0f;
    // Scaled to the view's edges: at 60 degrees and 16:9, right is about 1.03 long and up about
    // 0.58.
    const Vector3 skyRight = right * (halfHeight * aspect * skyScale),
                  skyUp = up * (halfHeight * skyScale);
    glUniform3f(sky_.uniform("eyeForward"), forward.x, forward.y, forward.z);
    glUniform3f(sky_.uniform("eyeRight"), skyRight.x, skyRight.y, skyRight.z);
    glUniform3f(sky_.uniform("eyeUp"), skyUp.x, skyUp.y, skyUp.z);
    glUniform3f(sky_.uniform("zenithColor"), zenithColor.r, zenithColor.g, zenithColor.b);
    glUniform3f(sky_.uniform("horizonColor"), horizonColor.r, horizonColor.g, horizonColor.b);
    glUniform3f(sky_.uniform("fogColor"), fogColor.r, fogColor.g, fogColor.b);
    // Without the gradient the clear colour, which is the horizon's, remains as the sky.
    if (quality.skyGradient) skyTriangle_->draw();
    // The sky's program is now bound. If this still named the last opaque variant, a translucent
    // item using the same one would skip glUseProgram and set its uniforms on the wrong program.
    current = nullptr;

    // Translucent surfaces lie on others (skid marks on the road): no depth writes, and pulled
    // slightly towards the eye so they do not flicker against what they lie on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glDisable(GL_CULL_FACE);
    // Not sorted by distance: overlapping translucent surfaces blend in the order they were found.
    for (const DrawItem& item : translucent) draw(item);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The shadow map is released from its unit before a later pass renders into it, and unit 0 is
    // left active for code that binds without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // Comes last, with blending still on and the opaque depths in place, and gets the same fog
    // values as the surfaces.
    particles_->draw(*runtime_, viewProjection, eye, right, up,
                     {{fogColor.r, fogColor.g, fogColor.b}, fogStart, fogEnd});
    glDisable(GL_BLEND);
}

void GlRenderer::takeScreenshot(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the window's back buffer, so the window's framebuffer must be bound by now, with the
    // scene presented and the interface drawn.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; PNG's top down. The image is opaque whatever the alpha held.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // For a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * y));
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::string error;
    if (!PngWriter::write(*screenshotFile_, width, height, flipped, error))
        screenshotError_ = error;
    else
        screenshotError_ = std::string();
    // Cleared even when writing failed, so a bad path is not tried again on every frame.
    screenshotFile_.reset();
    // The pixels are moved only after the file is written, and are kept even if that failed.
    lastScreenshot_ = {width, height, std::move(flipped)};
}

}  // namespace engine
