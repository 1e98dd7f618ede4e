#pragma once
// The GL copies of meshes: a vertex array per mesh, uploaded again when the mesh's version
// changes and dropped once the mesh itself is gone. A mesh written a range at a time has only
// those ranges uploaded again; its buffers keep room to grow, so a mesh that fills up over a
// few seconds (skid marks) is not re-sent whole every frame.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

struct UploadedMesh {
    GLuint vertexArray = 0;
    GLuint buffers[2] = {0, 0};  // vertices, indices
    GLsizei indexCount = 0;
    std::size_t vertexCapacity = 0;  // vertices the vertex buffer has room for
    std::size_t indexCapacity = 0;   // indices the index buffer has room for
    std::uint64_t version = ~std::uint64_t{0};
    bool translucent = false;  // some vertex colour has alpha below 1
    std::weak_ptr<Mesh> mesh;
};

class MeshUpload {
public:
    MeshUpload() = default;
    ~MeshUpload();
    MeshUpload(const MeshUpload&) = delete;
    MeshUpload& operator=(const MeshUpload&) = delete;

    // The uploaded copy of `mesh`, brought up to date.
    const UploadedMesh& get(const std::shared_ptr<Mesh>& mesh);
    // Frees copies of meshes nobody holds any more.
    void collect();
    // Meshes with a GL copy now (a vertex array and two buffers each).
    std::size_t size() const { return meshes_.size(); }

private:
    static void upload(UploadedMesh& target, const Mesh& mesh);
    static void uploadWhole(UploadedMesh& target, const Mesh& mesh, bool roomToGrow);
    static void uploadRanges(UploadedMesh& target, const Mesh& mesh, const Mesh::Changes& changes);
    static void release(UploadedMesh& target);

    std::unordered_map<const Mesh*, UploadedMesh> meshes_;
};

}  // namespace engine
