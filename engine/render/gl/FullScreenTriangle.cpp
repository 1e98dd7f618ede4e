/*
 * Keeps one oversized triangle in a vertex buffer and draws it on request. The caller binds the
 * shader program and sets depth, blend and culling state first.
 */
#include "engine/render/gl/FullScreenTriangle.h"

namespace engine {

FullScreenTriangle::FullScreenTriangle() {
    // The long side runs along x + y = 2 and just touches the corner (1, 1), so the whole clip
    // square is covered without a seam.
    const float corners[6] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

FullScreenTriangle::~FullScreenTriangle() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void FullScreenTriangle::draw() const {
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
