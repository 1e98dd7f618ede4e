#pragma once
// A linked GL program from vertex and fragment source. Compile and link errors throw with the
// driver's log.
#include <epoxy/gl.h>

#include "engine/render/gl/ShaderSources.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    // Built with the version line of the GL the renderer runs on (GLSL ES on phones).
    // `defines`: the source's options to switch on, space separated.
    explicit ShaderProgram(const ShaderSource& source, std::string_view defines = {});
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace engine
