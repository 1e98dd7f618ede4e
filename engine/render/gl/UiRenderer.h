#pragma once
// Draws every canvas of a runtime over the current frame with OpenGL 3.3 core: images in the
// shape and with the icon of their look (held buttons darker), text labels through SDL2_ttf,
// line graphs, all faded by their canvas groups. Call it last in a frame, with the GL
// context current; it leaves depth testing off and alpha blending on.
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/UiShapes.h"

namespace engine {

class Image;
class LineGraph;
class Runtime;
class TextLabel;

class UiRenderer {
public:
    // Needs a current GL 3.3 core context; throws std::runtime_error when the shader does not
    // build or a font is missing.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The UI lays out in Screen's size; widthPx × heightPx is the drawable it lands on.
    void draw(const Runtime& runtime, int widthPx, int heightPx);

private:
    void drawImage(const Image& image, float alpha);
    void drawLabel(const TextLabel& label, float alpha);
    void drawLineGraph(const LineGraph& graph, float alpha);
    // Draws and clears the queued vertices with `texture`.
    void flush(GLuint texture);

    ShaderProgram program_;
    GLint screenSizeUniform_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint whiteTexture_ = 0;  // plain shapes sample it so one shader serves shapes and text
    std::vector<UiVertex> vertices_;
    TextCache text_;
};

}  // namespace engine
