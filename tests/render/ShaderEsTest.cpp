// Every shader the renderer builds also compiles as GLSL ES 3.00, so a phone's GL runs the same
// sources. The reference compiler checks them; a shader that used a desktop-only construct (a
// missing precision, a desktop built-in, an implicit int-to-float) fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/gl/ShaderSources.h"
#include "tests/support/TempDirectory.h"

namespace {

std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return "could not start: " + command;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = pclose(pipe);
    return out;
}

bool validatorPresent() {
    int status = 0;
    run("glslangValidator --version", status);
    return status == 0;
}

}  // namespace

TEST(ShaderSources, EveryShaderCompilesAsGlslEs300) {
    if (!validatorPresent())
        GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools)";
    test::TempDirectory dir;
    for (const engine::ShaderSource* source : engine::shaders::all()) {
        for (const auto& [stage, body] :
             {std::pair{"vert", source->vertex}, std::pair{"frag", source->fragment}}) {
            const auto file = dir.path() / (std::string(source->name) + "." + stage);
            std::ofstream(file) << engine::shaders::versioned(body, true);
            int status = 0;
            const std::string log = run("glslangValidator " + file.string(), status);
            EXPECT_EQ(status, 0) << source->name << " " << stage << ":\n" << log;
        }
    }
}

// The checker itself must refuse what a phone refuses, or the test above proves nothing.
TEST(ShaderSources, TheEsCheckRefusesAFragmentShaderWithoutPrecision) {
    if (!validatorPresent())
        GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools)";
    test::TempDirectory dir;
    const auto file = dir.path() / "bare.frag";
    std::ofstream(file) << "#version 300 es\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    int status = 0;
    run("glslangValidator " + file.string(), status);
    EXPECT_NE(status, 0);
}
