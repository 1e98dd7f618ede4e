/*
 * Gathers the faces of a mesh in four growing arrays, which finish copies into the mesh. Only quad
 * adds to the arrays: hexahedron and band split their shapes into quads and pass a point behind
 * each face, from which quad settles winding and normal. A face takes the color set at the time it
 * is added.
 */
#include "scenes/MeshBuilder.h"

#include <algorithm>
#include <utility>

namespace scenes {

using engine::Vector3;

void MeshBuilder::quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Vector3 normal = Vector3::cross(c - a, b - a);
    const Vector3 centre = (a + b + c + d) * 0.25f;
    // A negative product means the normal points towards inside. Swapping b and d reverses the
    // winding but keeps the diagonal a to c, so the normal only changes sign.
    if (Vector3::dot(normal, centre - inside) < 0) {
        std::swap(b, d);
        normal = normal * -1.0f;
    }
    normal = normal.normalized();
    const int first = static_cast<int>(vertices.size());
    for (Vector3 p : {a, b, c, d}) {
        vertices.push_back(p);
        normals.push_back(normal);
        colors.push_back(color);
    }
    // Both triangles share the diagonal a to c; a second quad has first = 4 and adds 4, 5, 6, 4,
    // 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
}

void MeshBuilder::hexahedron(const Corners& k) {
    Vector3 inside = Vector3::zero();
    for (Vector3 p : k) inside = inside + p * 0.125f;
    // Each row walks round one face, changing one bit per step; its direction is free because quad
    // turns it.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) quad(k[f[0]], k[f[1]], k[f[2]], k[f[3]], inside);
}

void MeshBuilder::band(const std::vector<StripFrame>& frames, std::size_t first, std::size_t count,
                       float from, float to, float lift) {
    const std::size_t n = frames.size();
    const Vector3 up{0, lift, 0};
    for (std::size_t i = first; i < first + count; ++i) {
        // With 10 frames, first 8 and count 3, the pieces are 8 to 9, 9 to 0 and 0 to 1.
        const StripFrame& a = frames[i % n];
        const StripFrame& b = frames[(i + 1) % n];
        const Vector3 below = (a.position + b.position) * 0.5f + Vector3{0, lift - 1, 0};
        quad(a.position + a.right * from + up, a.position + a.right * to + up,
             b.position + b.right * to + up, b.position + b.right * from + up, below);
    }
}

MeshBuilder::Corners MeshBuilder::boxCorners(Vector3 min, Vector3 max) {
    Corners k;
    for (int i = 0; i < 8; ++i)
        k[static_cast<std::size_t>(i)] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                                          (i & 4) ? max.z : min.z};
    return k;
}

std::shared_ptr<engine::Mesh> MeshBuilder::finish(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->setVertices(vertices);
    mesh->setNormals(normals);
    const bool coloured = std::any_of(colors.begin(), colors.end(), [](const engine::Color& c) {
        return !(c == engine::Color::white());
    });
    // The array is per vertex, so one tinted face sends the white ones too.
    if (coloured) mesh->setColors(colors);
    mesh->setTriangles(triangles);
    return mesh;
}

}  // namespace scenes
