#include "engine/render/gl/MeshUpload.h"

#include <cstddef>
#include <vector>

namespace engine {
namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
};

// Meshes built without normals get them averaged from their faces.
std::vector<Vector3> faceNormals(const Mesh& mesh) {
    std::vector<Vector3> normals(mesh.vertices().size(), Vector3::zero());
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[static_cast<std::size_t>(t[i])];
        const Vector3 b = v[static_cast<std::size_t>(t[i + 1])];
        const Vector3 c = v[static_cast<std::size_t>(t[i + 2])];
        // Anticlockwise seen from the front in left-handed axes.
        const Vector3 n = Vector3::cross(c - a, b - a);
        for (std::size_t k = 0; k < 3; ++k) {
            Vector3& slot = normals[static_cast<std::size_t>(t[i + k])];
            slot = slot + n;
        }
    }
    for (Vector3& n : normals) n = n.magnitude() > 0 ? n.normalized() : Vector3::up();
    return normals;
}

}  // namespace

MeshUpload::~MeshUpload() {
    for (auto& [key, uploaded] : meshes_) release(uploaded);
}

const UploadedMesh& MeshUpload::get(const std::shared_ptr<Mesh>& mesh) {
    UploadedMesh& slot = meshes_[mesh.get()];
    if (slot.mesh.lock() != mesh) {
        release(slot);
        slot = UploadedMesh{};
        slot.mesh = mesh;
    }
    if (slot.version != mesh->version()) upload(slot, *mesh);
    return slot;
}

void MeshUpload::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshUpload::upload(UploadedMesh& target, const Mesh& mesh) {
    if (!target.vertexArray) {
        glGenVertexArrays(1, &target.vertexArray);
        glGenBuffers(2, target.buffers);
        glBindVertexArray(target.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, target.buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.buffers[1]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    const auto& positions = mesh.vertices();
    const std::vector<Vector3> normals =
        mesh.normals().size() == positions.size() ? mesh.normals() : faceNormals(mesh);
    const bool hasColors = mesh.colors().size() == positions.size();
    std::vector<Vertex> vertices(positions.size());
    target.translucent = false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Color c = hasColors ? mesh.colors()[i] : Color::white();
        if (c.a < 1) target.translucent = true;
        vertices[i] = {{positions[i].x, positions[i].y, positions[i].z},
                       {normals[i].x, normals[i].y, normals[i].z},
                       {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(target.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, target.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(int)),
                 mesh.triangles().data(), GL_DYNAMIC_DRAW);
    target.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    target.version = mesh.version();
}

void MeshUpload::release(UploadedMesh& target) {
    if (target.vertexArray) {
        glDeleteBuffers(2, target.buffers);
        glDeleteVertexArrays(1, &target.vertexArray);
        target.vertexArray = 0;
    }
}

}  // namespace engine
