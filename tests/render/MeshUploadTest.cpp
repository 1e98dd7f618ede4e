// The GL copies of meshes written a range at a time: after every round of range writes, the
// buffers hold exactly what a whole upload of the same mesh holds.
#include "engine/render/gl/MeshUpload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "UiOffscreenContext.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Color;
using engine::Mesh;
using engine::UploadedMesh;
using engine::Vector3;

std::vector<unsigned char> bufferBytes(GLuint buffer, std::size_t bytes) {
    std::vector<unsigned char> out(bytes);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes), out.data());
    return out;
}

// Writes quad k (vertices 4k … 4k+3, triangles 6k … 6k+5) at x, with alpha `shade`.
void writeQuad(Mesh& mesh, int k, float x, float shade) {
    const std::vector<Vector3> v{{x, 0, 0}, {x + 1, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}};
    const std::vector<Vector3> n(4, Vector3{0, 1, 0});
    const std::vector<Color> c(4, Color(0.1f, 0.2f, 0.3f, shade));
    const std::vector<int> t{4 * k, 4 * k + 2, 4 * k + 1, 4 * k + 2, 4 * k + 3, 4 * k + 1};
    ASSERT_TRUE(mesh.writeVertices(4 * k, {v, n, {}, c, {}}));
    ASSERT_TRUE(mesh.writeTriangles(6 * k, t));
}

TEST(MeshUpload, RangeWritesReachTheBuffersAsAWholeUploadWould) {
    testsupport::UiOffscreenContext gl(16, 16);
    if (!gl.unavailable().empty()) GTEST_SKIP() << "no GL: " << gl.unavailable();

    auto mesh = std::make_shared<Mesh>("marks");
    engine::MeshUpload uploads;
    writeQuad(*mesh, 0, 0, 1);
    uploads.get(mesh);

    // Rounds like a frame of skid marks: new quads appended (past the buffers' room at first),
    // old ones rewritten in place, one far back.
    int quads = 1;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; ++i) writeQuad(*mesh, quads++, float(round + i), 0.5f);
        writeQuad(*mesh, quads / 2, -float(round), 0.25f);
        const UploadedMesh& ranged = uploads.get(mesh);

        engine::MeshUpload fresh;
        const UploadedMesh& whole = fresh.get(mesh);
        const std::size_t vertexBytes = mesh->vertices().size() * 10 * sizeof(float);
        const std::size_t indexBytes = mesh->triangles().size() * sizeof(int);
        ASSERT_EQ(ranged.indexCount, whole.indexCount);
        EXPECT_EQ(ranged.translucent, whole.translucent);
        ASSERT_GE(ranged.vertexCapacity, mesh->vertices().size());
        ASSERT_EQ(bufferBytes(ranged.buffers[0], vertexBytes),
                  bufferBytes(whole.buffers[0], vertexBytes));
        ASSERT_EQ(bufferBytes(ranged.buffers[1], indexBytes),
                  bufferBytes(whole.buffers[1], indexBytes));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
