#pragma once
// Triangle mesh data shared by mesh filters. The bounds follow the vertices; the version grows
// with every change so a renderer knows when to upload again.
//
// Per-vertex arrays (normals, tangents, colours, uv) are empty or one entry per vertex. A bad
// array or triangle list is refused with an error line and leaves the mesh as it was; setting
// vertices of another count drops the per-vertex arrays that described the old ones.
//
// A mesh that changes a little every frame (skid marks) is written in place, a range at a time
// (writeVertices, writeTriangles): the bounds then grow to hold what was written, and
// changesSince tells a renderer which ranges to upload again instead of the whole mesh.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Vector4.h"

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    // Three indices per triangle, anticlockwise seen from the front.
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // The setters copy into the mesh's own storage, which keeps its capacity: a mesh rebuilt
    // every frame (skid marks) allocates nothing once it has reached its size.
    bool setVertices(const std::vector<Vector3>& vertices);
    bool setNormals(const std::vector<Vector3>& normals);
    bool setTangents(const std::vector<Vector4>& tangents);
    bool setColors(const std::vector<Color>& colors);
    bool setUv(const std::vector<Vector2>& uv);
    bool setTriangles(const std::vector<int>& triangles);
    // Empties every array (keeping their storage).
    void clear();

    // Vertices for writeVertices: positions, and one value per position for each per-vertex
    // array the mesh holds (an empty span for each array it does not hold). Written into an
    // empty mesh, the spans given decide which arrays it holds.
    struct VertexRange {
        std::span<const Vector3> vertices;
        std::span<const Vector3> normals;
        std::span<const Vector4> tangents;
        std::span<const Color> colors;
        std::span<const Vector2> uv;
    };
    // Overwrites the vertices from `first` on. A range may run past the last vertex, or start
    // right after it, and then grows the mesh. The bounds grow to hold the written vertices
    // (they never shrink under a range write: what was overwritten stays inside them).
    bool writeVertices(int first, const VertexRange& range);
    // Overwrites triangle indices from `first` (a multiple of 3) on, growing the list the same
    // way; every index must name an existing vertex.
    bool writeTriangles(int first, std::span<const int> indices);

    // What changed since the mesh had `version`: the vertices [firstVertex, vertexEnd) and the
    // indices [firstIndex, indexEnd) of range writes (empty ranges when nothing changed), or
    // `everything` when the mesh cannot tell (it was set whole since then, or `version` is
    // older than the ranges it keeps). Ranges are kept from the last time they were asked for,
    // so a renderer that asks once per upload is always told its exact ranges.
    struct Changes {
        bool everything = true;
        int firstVertex = 0, vertexEnd = 0;
        int firstIndex = 0, indexEnd = 0;
    };
    Changes changesSince(std::uint64_t version) const;

    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

private:
    template <class T>
    bool setPerVertex(std::vector<T>& target, const std::vector<T>& values, const char* what);
    void refuse(const std::string& why) const;
    void recalculateBounds();
    // Every whole-array change: range writes begin again from here.
    void changedWhole();
    // A range write of vertices [v0, v1) and indices [i0, i1).
    void changedRange(int v0, int v1, int i0, int i1);

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
    // Range writes since version rangesSince_; `rangesAsked_` once a renderer has read them, so
    // the next write starts a fresh set.
    std::uint64_t rangesSince_ = 0;
    int changedVertices_[2] = {0, 0};
    int changedIndices_[2] = {0, 0};
    mutable bool rangesAsked_ = false;
};

}  // namespace engine
