#pragma once
// A cheap anti-aliasing pass for software GL, where multisampling costs more than the shadows:
// the scene is drawn into a colour texture, then copied onto the window through a filter that
// finds edges by the brightness around each pixel and blends along them (fast approximate
// anti-aliasing), scaling to the window on the way when the level draws fewer pixels.
#include <epoxy/gl.h>

#include "engine/render/gl/FullScreenTriangle.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

class EdgeFilter {
public:
    EdgeFilter();
    ~EdgeFilter();
    EdgeFilter(const EdgeFilter&) = delete;
    EdgeFilter& operator=(const EdgeFilter&) = delete;

    // Makes the offscreen picture `width` × `height` and binds it for drawing.
    void bind(int width, int height);
    // Draws the filtered picture over the window's framebuffer.
    void present(int windowWidth, int windowHeight);

private:
    void release();

    ShaderProgram program_;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    FullScreenTriangle triangle_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
