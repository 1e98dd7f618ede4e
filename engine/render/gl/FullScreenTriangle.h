#pragma once
// One triangle that covers the whole viewport (corners at clip-space −1,−1; 3,−1; −1,3), for the
// passes that shade every pixel: the sky and the edge filter. Its corners are attribute 0.
#include <epoxy/gl.h>

namespace engine {

class FullScreenTriangle {
public:
    FullScreenTriangle();
    ~FullScreenTriangle();
    FullScreenTriangle(const FullScreenTriangle&) = delete;
    FullScreenTriangle& operator=(const FullScreenTriangle&) = delete;

    void draw() const;

private:
    GLuint vertexArray_ = 0, buffer_ = 0;
};

}  // namespace engine
