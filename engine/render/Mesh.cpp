#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Mesh::refuse(const std::string& why) const {
    Log::error("mesh \"" + name_ + "\": " + why + "; the mesh is left unchanged");
}

bool Mesh::setVertices(const std::vector<Vector3>& vertices) {
    if (!triangles_.empty()) {
        const int highest = *std::max_element(triangles_.begin(), triangles_.end());
        if (highest >= static_cast<int>(vertices.size())) {
            refuse(std::to_string(vertices.size()) + " vertices are too few for triangle index " +
                   std::to_string(highest) + " (clear the mesh first)");
            return false;
        }
    }
    const std::size_t n = vertices.size();
    vertices_.assign(vertices.begin(), vertices.end());
    auto dropIfStale = [n](auto& array) {
        if (array.size() != n) array.clear();
    };
    dropIfStale(normals_);
    dropIfStale(tangents_);
    dropIfStale(colors_);
    dropIfStale(uv_);
    recalculateBounds();
    ++version_;
    return true;
}

template <class T>
bool Mesh::setPerVertex(std::vector<T>& target, const std::vector<T>& values, const char* what) {
    if (!values.empty() && values.size() != vertices_.size()) {
        refuse(std::to_string(values.size()) + " " + what + " for " +
               std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    target.assign(values.begin(), values.end());
    ++version_;
    return true;
}

bool Mesh::setNormals(const std::vector<Vector3>& normals) {
    return setPerVertex(normals_, normals, "normals");
}
bool Mesh::setTangents(const std::vector<Vector4>& tangents) {
    return setPerVertex(tangents_, tangents, "tangents");
}
bool Mesh::setColors(const std::vector<Color>& colors) {
    return setPerVertex(colors_, colors, "colours");
}
bool Mesh::setUv(const std::vector<Vector2>& uv) {
    return setPerVertex(uv_, uv, "texture coordinates");
}

bool Mesh::setTriangles(const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0) {
        refuse(std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
        return false;
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= vertexCount()) {
            refuse("triangle index " + std::to_string(triangles[i]) + " at position " +
                   std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                   " vertices");
            return false;
        }
    }
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
    return true;
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // One min/max pass: this runs for every rebuilt mesh.
    Vector3 lo = vertices_.front(), hi = lo;
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace engine
