/*
 * Keeps vertex arrays, triangle indices, bounds and a version number consistent with one another.
 * Each write checks its whole input before touching anything, so a refusal changes neither data
 * nor version. Whole-array setters end in changedWhole(), range writes in changedRange(), and
 * changesSince() turns that record into what a renderer must upload. Vertices have to be in place
 * before the per-vertex arrays and triangles that refer to them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Mesh::refuse(const std::string& why) const {
    Log::error("mesh \"" + name_ + "\": " + why + "; the mesh is left unchanged");
}

bool Mesh::setVertices(const std::vector<Vector3>& vertices) {
    // Stored indices were checked against negatives on entry, so the highest alone decides: index
    // 5 needs at least 6 vertices.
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
    // An array whose length still matches keeps its old values, so moved vertices keep their
    // previous normals until setNormals() replaces them.
    auto dropIfStale = [n](auto& array) {
        if (array.size() != n) array.clear();
    };
    dropIfStale(normals_);
    dropIfStale(tangents_);
    dropIfStale(colors_);
    dropIfStale(uv_);
    recalculateBounds();
    changedWhole();
    return true;
}

template <class T>
bool Mesh::setPerVertex(std::vector<T>& target, const std::vector<T>& values, const char* what) {
    // An empty array is accepted at any vertex count and removes that attribute.
    if (!values.empty() && values.size() != vertices_.size()) {
        refuse(std::to_string(values.size()) + " " + what + " for " +
               std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    target.assign(values.begin(), values.end());
    changedWhole();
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
    // Checked in full before the assignment, so a bad index late in the list cannot leave half of
    // it stored. With no vertices, just an empty list passes.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= vertexCount()) {
            refuse("triangle index " + std::to_string(triangles[i]) + " at position " +
                   std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                   " vertices");
            return false;
        }
    }
    triangles_.assign(triangles.begin(), triangles.end());
    changedWhole();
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
    changedWhole();
}

// Moving rangesSince_ up to the new version makes every earlier version fail the range test in
// changesSince(), so its holder uploads everything. Range writes that follow are recorded from
// here.
void Mesh::changedWhole() {
    ++version_;
    rangesSince_ = version_;
    changedVertices_[0] = changedVertices_[1] = 0;
    changedIndices_[0] = changedIndices_[1] = 0;
    rangesAsked_ = false;
}

// Example: a renderer asks at version 10, then vertices [4, 8) and [12, 16) are written. The first
// write starts a set at version 10 and the second widens it to [4, 16), the gap included. At
// version 12, a holder of 10 is told [4, 16), while a holder of 9 is told everything.
void Mesh::changedRange(int v0, int v1, int i0, int i1) {
    if (rangesAsked_) {
        // Whoever asked holds this version at least; older holders get everything.
        rangesSince_ = version_;
        changedVertices_[0] = changedVertices_[1] = 0;
        changedIndices_[0] = changedIndices_[1] = 0;
        rangesAsked_ = false;
    }
    auto widen = [](int(&range)[2], int lo, int hi) {
        // An empty range must not widen the record: a vertex write passes 0, 0 for indices, which
        // would otherwise drag the start down to 0.
        if (lo >= hi) return;
        if (range[0] >= range[1]) {
            range[0] = lo;
            range[1] = hi;
        } else {
            range[0] = std::min(range[0], lo);
            range[1] = std::max(range[1], hi);
        }
    };
    widen(changedVertices_, v0, v1);
    widen(changedIndices_, i0, i1);
    ++version_;
}

Mesh::Changes Mesh::changesSince(std::uint64_t version) const {
    // Asking has an effect although the method is const: the next range write discards the ranges
    // reported here. The caller should therefore bring its copy up to version() before that write,
    // or it will be told everything next time.
    rangesAsked_ = true;
    // The default is a full upload, which also covers a version higher than the mesh's own.
    Changes changes;
    if (version == version_) {
        changes.everything = false;
    } else if (version >= rangesSince_ && version < version_) {
        changes = {false, changedVertices_[0], changedVertices_[1], changedIndices_[0],
                   changedIndices_[1]};
    }
    return changes;
}

bool Mesh::writeVertices(int first, const VertexRange& range) {
    const int count = static_cast<int>(range.vertices.size());
    if (first < 0 || first > vertexCount()) {
        refuse("vertices written from " + std::to_string(first) + " would leave a gap after the " +
               std::to_string(vertexCount()) + " vertices");
        return false;
    }
    // Read before any writing, since the writes below fill vertices_ and the bounds step still
    // needs to know.
    const bool fresh = vertices_.empty();
    // Each per-vertex array: given for every written vertex exactly when the mesh holds it.
    const std::size_t given[4] = {range.normals.size(), range.tangents.size(), range.colors.size(),
                                  range.uv.size()};
    const std::size_t held[4] = {normals_.size(), tangents_.size(), colors_.size(), uv_.size()};
    for (int a = 0; a < 4; ++a) {
        const bool holds = fresh ? given[a] > 0 : held[a] > 0;
        // With normals held, 4 vertices need exactly 4 normals; with none held, giving any is
        // refused. Either mismatch would leave an array neither empty nor one entry per vertex.
        if (given[a] == (holds ? range.vertices.size() : 0)) continue;
        static constexpr const char* what[4] = {"normals", "tangents", "colours",
                                                "texture coordinates"};
        refuse(std::to_string(given[a]) + " " + what[a] + " for " + std::to_string(count) +
               " written vertices (the mesh " + (holds ? "holds" : "does not hold") + " " +
               what[a] + ")");
        return false;
    }
    if (count == 0) return true;

    const auto end = static_cast<std::size_t>(first + count);
    auto write = [&](auto& target, const auto& values) {
        if (values.empty()) return;
        // Grows but never shrinks: with 10 vertices, writing 4 from 8 extends to 12, while writing
        // 4 from 2 leaves the length at 10.
        if (target.size() < end) target.resize(end);
        std::copy(values.begin(), values.end(), target.begin() + first);
    };
    write(vertices_, range.vertices);
    write(normals_, range.normals);
    write(tangents_, range.tangents);
    write(colors_, range.colors);
    write(uv_, range.uv);
    // Starting from a point at the first vertex keeps the empty mesh's default box out of the new
    // bounds.
    if (fresh) bounds_ = Bounds(range.vertices.front(), Vector3::zero());
    Vector3 lo = bounds_.min(), hi = bounds_.max();
    for (const Vector3& v : range.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.setMinMax(lo, hi);
    changedRange(first, first + count, 0, 0);
    return true;
}

bool Mesh::writeTriangles(int first, std::span<const int> indices) {
    const int size = static_cast<int>(triangles_.size());
    // Both the start and the length must be multiples of 3, so no write straddles a triangle and
    // the list stays whole: 6 indices from 3 end at 9.
    if (first < 0 || first > size || first % 3 != 0 || indices.size() % 3 != 0) {
        refuse(std::to_string(indices.size()) + " triangle indices written from " +
               std::to_string(first) + " do not make whole triangles after the " +
               std::to_string(size) + " indices");
        return false;
    }
    // New vertices must be written before the triangles that use them, because indices are checked
    // against the current count.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount()) {
            refuse("triangle index " + std::to_string(indices[i]) + " written at position " +
                   std::to_string(first + static_cast<int>(i)) + " is outside the " +
                   std::to_string(vertexCount()) + " vertices");
            return false;
        }
    }
    if (indices.empty()) return true;
    const auto end = static_cast<std::size_t>(first) + indices.size();
    if (triangles_.size() < end) triangles_.resize(end);
    std::copy(indices.begin(), indices.end(), triangles_.begin() + first);
    changedRange(0, 0, first, static_cast<int>(end));
    return true;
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
    // The constructor halves its second argument, so it gets the full size: corners at x 0 and 4
    // give centre 2 and extent 2.
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace engine
