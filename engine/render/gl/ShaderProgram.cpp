/*
 * Compiles a vertex and a fragment source and links them into a GL program that the object owns. A
 * ShaderSource first gets its version line and defines put in front, then takes the same path as
 * plain text. Failure throws, so an object that exists holds a linked program.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // Read before the shader is deleted, since the log goes with it.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader did not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The program keeps attached shaders alive; deleting them here just lets them go when it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program is freed here.
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shader program did not link: ") + log);
    }
}

#ifdef SIDESLIP_GLES
constexpr bool glslEs = true;
#else
constexpr bool glslEs = false;
#endif

// The strings made by versioned live until the other constructor returns, so the pointers into
// them hold while it compiles.
ShaderProgram::ShaderProgram(const ShaderSource& source, std::string_view defines)
    : ShaderProgram(shaders::versioned(source.vertex, glslEs, defines).c_str(),
                    shaders::versioned(source.fragment, glslEs, defines).c_str()) {}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

}  // namespace engine
