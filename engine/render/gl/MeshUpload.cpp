/*
 * Copies meshes into GL buffers and keeps each copy in step with its mesh. get looks a copy up by
 * the mesh's address, starts it afresh when another mesh now lives there, and uploads when the
 * versions differ. upload then chooses between sending the whole mesh and sending just the ranges
 * that changed. collect frees the copies whose mesh has died, and the destructor frees the rest,
 * so both need the GL context current, as uploads do.
 */
#include "engine/render/gl/MeshUpload.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

// One vertex as it lies in the buffer, ten floats in a row. The attribute pointers set in upload
// and the input locations 0, 1 and 2 of the lit shader follow this layout, so they change
// together.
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
    // Stepping while i + 2 is in range leaves out an incomplete triangle at the end.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[static_cast<std::size_t>(t[i])];
        const Vector3 b = v[static_cast<std::size_t>(t[i + 1])];
        const Vector3 c = v[static_cast<std::size_t>(t[i + 2])];
        // Anticlockwise seen from the front in left-handed axes.
        const Vector3 n = Vector3::cross(c - a, b - a);
        for (std::size_t k = 0; k < 3; ++k) {
            Vector3& slot = normals[static_cast<std::size_t>(t[i + k])];
            // The cross product is as long as twice the triangle's area, so large faces weigh more
            // in the average than slivers.
            slot = slot + n;
        }
    }
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise and
    // points up instead.
    for (Vector3& n : normals) n = n.magnitude() > 0 ? n.normalized() : Vector3::up();
    return normals;
}

}  // namespace

MeshUpload::~MeshUpload() {
    for (auto& [key, uploaded] : meshes_) release(uploaded);
}

const UploadedMesh& MeshUpload::get(const std::shared_ptr<Mesh>& mesh) {
    // Makes an empty slot for an address not seen before. `mesh` must not be null, as its version
    // is read below. The returned reference stays good while other meshes are added, but not once
    // collect erases the entry.
    UploadedMesh& slot = meshes_[mesh.get()];
    // A new mesh can be allocated where a dead one was before collect has run, so the address
    // alone does not prove that the copy is this mesh's. The weak pointer does, and it also fails
    // to match in a slot just made.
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
            // erase returns the entry after the removed one, so the iterator is advanced by hand
            // only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshUpload::upload(UploadedMesh& target, const Mesh& mesh) {
    // The vertex array remembers the attribute layout and its index buffer, so this setup is done
    // once per copy and later uploads just bind the array.
    const bool fresh = !target.vertexArray;
    if (fresh) {
        glGenVertexArrays(1, &target.vertexArray);
        glGenBuffers(2, target.buffers);
        glBindVertexArray(target.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, target.buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.buffers[1]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
        // the vertex buffer has to be bound before it.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    // Asked every time, so the mesh keeps its ranges from this version on.
    const Mesh::Changes changes = mesh.changesSince(target.version);
    // Face normals depend on the neighbouring triangles: a mesh without normals goes whole.
    const bool hasNormals = mesh.normals().size() == mesh.vertices().size();
    const bool fits = mesh.vertices().size() <= target.vertexCapacity &&
                      mesh.triangles().size() <= target.indexCapacity;
    if (fresh || changes.everything || !hasNormals) {
        uploadWhole(target, mesh, false);
    } else if (!fits) {
        // Growing replaces the buffer's store and loses what was in it, so here even a small
        // change sends the whole mesh.
        uploadWhole(target, mesh, true);
    } else {
        uploadRanges(target, mesh, changes);
    }
    target.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    // Set after the data has gone: if building the vertices throws, the old version stays and the
    // next get tries again.
    target.version = mesh.version();
}

namespace {

// Interleaves vertices [first, end) into `out`; true when one of them is translucent.
bool interleave(const Mesh& mesh, const std::vector<Vector3>& normals, std::size_t first,
                std::size_t end, std::vector<Vertex>& out) {
    const auto& positions = mesh.vertices();
    // Colours count only when there is one per vertex. Otherwise white is used, which leaves the
    // material's colour as it is when the lit shader multiplies the two.
    const bool hasColors = mesh.colors().size() == positions.size();
    bool translucent = false;
    // `out` starts at `first` while the mesh's arrays are indexed from 0: for the range [100, 120)
    // it holds 20 entries and vertex 100 lands in out[0].
    out.resize(end - first);
    for (std::size_t i = first; i < end; ++i) {
        const Color c = hasColors ? mesh.colors()[i] : Color::white();
        if (c.a < 1) translucent = true;
        out[i - first] = {{positions[i].x, positions[i].y, positions[i].z},
                          {normals[i].x, normals[i].y, normals[i].z},
                          {c.r, c.g, c.b, c.a}};
    }
    return translucent;
}

// Fills the bound buffer `kind` with `count` entries of `data`, in a store of `capacity`.
void fill(GLenum kind, std::size_t capacity, std::size_t count, std::size_t entry,
          const void* data) {
    if (capacity == count) {
        glBufferData(kind, static_cast<GLsizeiptr>(count * entry), data, GL_DYNAMIC_DRAW);
        return;
    }
    // Passing null reserves the full capacity without contents. The entries past `count` stay
    // undefined until a later range upload writes them, and the copy's indexCount keeps them out
    // of the draw.
    glBufferData(kind, static_cast<GLsizeiptr>(capacity * entry), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(kind, 0, static_cast<GLsizeiptr>(count * entry), data);
}

}  // namespace

void MeshUpload::uploadWhole(UploadedMesh& target, const Mesh& mesh, bool roomToGrow) {
    const std::size_t vertexCount = mesh.vertices().size();
    const std::size_t indexCount = mesh.triangles().size();
    const std::vector<Vector3> normals =
        mesh.normals().size() == vertexCount ? mesh.normals() : faceNormals(mesh);
    std::vector<Vertex> vertices;
    target.translucent = interleave(mesh, normals, 0, vertexCount, vertices);
    // A mesh that outgrew its buffers while written in ranges will grow again: double them.
    target.vertexCapacity =
        roomToGrow ? std::max(vertexCount, 2 * target.vertexCapacity) : vertexCount;
    // Outgrowing either buffer doubles both. With room for 1000 indices, a mesh of 1001 gets 2000
    // and one of 3000 gets exactly 3000.
    target.indexCapacity = roomToGrow ? std::max(indexCount, 2 * target.indexCapacity) : indexCount;
    // Binding the vertex array brings its index buffer with it, but not the vertex buffer, which
    // is bound by hand.
    glBindVertexArray(target.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, target.buffers[0]);
    fill(GL_ARRAY_BUFFER, target.vertexCapacity, vertexCount, sizeof(Vertex), vertices.data());
    fill(GL_ELEMENT_ARRAY_BUFFER, target.indexCapacity, indexCount, sizeof(int),
         mesh.triangles().data());
}

// Reached only when the mesh has a normal per vertex and fits its buffers, so the mesh's own
// normals can be indexed directly and the writes stay inside the stores.
void MeshUpload::uploadRanges(UploadedMesh& target, const Mesh& mesh,
                              const Mesh::Changes& changes) {
    glBindVertexArray(target.vertexArray);
    if (changes.vertexEnd > changes.firstVertex) {
        // Shared by all meshes, so two uploads must not overlap.
        static std::vector<Vertex> scratch;  // keeps its storage from frame to frame
        const auto first = static_cast<std::size_t>(changes.firstVertex);
        // Translucency only turns on here; a whole upload works it out again.
        if (interleave(mesh, mesh.normals(), first, static_cast<std::size_t>(changes.vertexEnd),
                       scratch))
            target.translucent = true;
        glBindBuffer(GL_ARRAY_BUFFER, target.buffers[0]);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
                        static_cast<GLsizeiptr>(scratch.size() * sizeof(Vertex)), scratch.data());
    }
    if (changes.indexEnd > changes.firstIndex) {
        const auto first = static_cast<std::size_t>(changes.firstIndex);
        // Offsets are in bytes: a change from index 300 on is written at byte 1200 with four-byte
        // ints. The index buffer is already bound through the vertex array.
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(int)),
                        static_cast<GLsizeiptr>(
                            (static_cast<std::size_t>(changes.indexEnd) - first) * sizeof(int)),
                        mesh.triangles().data() + first);
    }
}

void MeshUpload::release(UploadedMesh& target) {
    // vertexArray alone tells whether the copy owns GL objects. A slot just made has none, and
    // zeroing it turns a second release into a no-op.
    if (target.vertexArray) {
        glDeleteBuffers(2, target.buffers);
        glDeleteVertexArrays(1, &target.vertexArray);
        target.vertexArray = 0;
    }
}

}  // namespace engine
