#pragma once
// Triangle mesh data shared by mesh filters. The bounds follow the vertices; the version grows
// with every change so a renderer knows when to upload again.
//
// Per-vertex arrays (normals, tangents, colours, uv) are empty or one entry per vertex. A bad
// array or triangle list is refused with an error line and leaves the mesh as it was; setting
// vertices of another count drops the per-vertex arrays that described the old ones.
#include <cstdint>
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

    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

private:
    template <class T>
    bool setPerVertex(std::vector<T>& target, const std::vector<T>& values, const char* what);
    void refuse(const std::string& why) const;
    void recalculateBounds();

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
