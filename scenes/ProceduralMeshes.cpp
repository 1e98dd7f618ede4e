/*
 * Generates meshes in code: boxes, a chequered ground, a simple car body with its glass, a soft
 * shadow patch and a road strip. Solid shapes go through Builder, which collects flat quads and
 * turns each one away from a point inside the shape. The shadow and the road fill their vertex,
 * normal, colour and triangle arrays directly. In both ways the arrays run in parallel, so whoever
 * adds a vertex must add its normal, and its colour where the mesh has colours.
 */
#include "scenes/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace scenes {
namespace {

using engine::Vector3;

// Collects quads for one mesh; finish copies what has been gathered so far into a new Mesh. Each
// quad has four vertices of its own, so neighbouring faces share no normals and edges stay sharp.
class Builder {
public:
    // Adds a flat quad facing away from `inside`.
    void quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
        // The corners must run round the edge of the quad, in either direction. For a = (0,0,0), b
        // = (1,0,0), c = (1,0,1) the cross product is (0,1,0), which points up.
        Vector3 normal = Vector3::cross(c - a, b - a);
        const Vector3 centre = (a + b + c + d) * 0.25f;
        if (Vector3::dot(normal, centre - inside) < 0) {
            // Swapping b and d reverses the winding, so the normal is negated with it; doing only
            // one would leave the triangles and the lighting facing opposite ways.
            std::swap(b, d);
            normal = normal * -1.0f;
        }
        normal = normal.normalized();
        const int first = static_cast<int>(vertices.size());
        for (Vector3 p : {a, b, c, d}) {
            vertices.push_back(p);
            normals.push_back(normal);
        }
        // Splits the quad along a to c; `first` shifts the indices past the vertices already
        // stored.
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
    }

    void hexahedron(const ProceduralMeshes::Corners& k) {
        Vector3 inside = Vector3::zero();
        // The mean of the eight corners serves as the inside point, which suits convex shapes; in
        // a strongly dented one it could lie on the wrong side of a face.
        for (Vector3 p : k) inside = inside + p * 0.125f;
        // Indices follow boxCorners: bit 0 picks x, bit 1 y and bit 2 z. The faces are min x, max
        // x, min y, max y, min z and max z, each listed round its edge; the direction does not
        // matter because quad corrects it.
        static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                            {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& f : faces) quad(k[f[0]], k[f[1]], k[f[2]], k[f[3]], inside);
    }

    std::shared_ptr<engine::Mesh> finish(const std::string& name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        mesh->setVertices(vertices);
        mesh->setNormals(normals);
        mesh->setTriangles(triangles);
        return mesh;
    }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
};

ProceduralMeshes::Corners boxCorners(Vector3 min, Vector3 max) {
    ProceduralMeshes::Corners k;
    // Each bit of the index chooses min or max on one axis: corner 5 is binary 101 and becomes
    // (max.x, min.y, max.z).
    for (int i = 0; i < 8; ++i)
        k[static_cast<std::size_t>(i)] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                                          (i & 4) ? max.z : min.z};
    return k;
}

// A slab whose top is narrower and shorter than its bottom.
ProceduralMeshes::Corners taper(Vector3 bottomMin, Vector3 bottomMax, float top, float inset,
                                float frontInset, float backInset) {
    ProceduralMeshes::Corners k = boxCorners(bottomMin, {bottomMax.x, top, bottomMax.z});
    for (int i = 2; i < 8; ++i) {
        // Only corners 2, 3, 6 and 7 have the y bit set, so the bottom keeps its full size.
        if (!(i & 2)) continue;
        auto& p = k[static_cast<std::size_t>(i)];
        // Both sides move inwards by the whole inset, so the top loses twice that: a width of 2
        // with an inset of 0.1 leaves 1.8. Along z, the front is the +z end.
        p.x += (i & 1) ? -inset : inset;
        p.z += (i & 4) ? -frontInset : backInset;
    }
    return k;
}

}  // namespace

std::shared_ptr<engine::Mesh> ProceduralMeshes::box(Vector3 size, Vector3 center,
                                                    const std::string& name) {
    Builder b;
    b.hexahedron(boxCorners(center - size * 0.5f, center + size * 0.5f));
    return b.finish(name);
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::tiledGround(Vector3 size, float tile,
                                                            const std::string& name) {
    Builder b;
    const Vector3 half = size * 0.5f;
    // Sides and bottom as a box; the top is drawn by the tiles instead.
    b.hexahedron(boxCorners(half * -1.0f, {half.x, half.y - 0.001f, half.z}));
    // The tile size is a wish: the count is rounded, and dx and dz then stretch the tiles to fill
    // the ground exactly. A width of 10 with tile 3 gives 3 tiles of about 3.33; a tile of 30
    // rounds to 0 and is raised to 1.
    const int across = std::max(1, static_cast<int>(std::round(size.x / tile)));
    const int along = std::max(1, static_cast<int>(std::round(size.z / tile)));
    const float dx = size.x / static_cast<float>(across), dz = size.z / static_cast<float>(along);
    // The box's 24 vertices, four for each of six faces, come first and need colours too, or the
    // tile shades would land on the wrong vertices.
    std::vector<engine::Color> colors(b.vertices.size(), engine::Color::white());
    // A point under the top surface, not a direction; quad turns each tile away from it, so the
    // tiles face up.
    const Vector3 below{0, -1, 0};
    for (int i = 0; i < across; ++i)
        for (int k = 0; k < along; ++k) {
            const float x0 = -half.x + dx * static_cast<float>(i),
                        z0 = -half.z + dz * static_cast<float>(k);
            b.quad({x0, half.y, z0}, {x0 + dx, half.y, z0}, {x0 + dx, half.y, z0 + dz},
                   {x0, half.y, z0 + dz}, below);
            // Neighbours differ by one in i or k, so the shades alternate: tile (0,0) gets 0.9 and
            // tile (1,0) gets 1.
            const float shade = (i + k) % 2 ? 1.0f : 0.9f;
            colors.insert(colors.end(), 4, engine::Color(shade, shade, shade, 1));
        }
    auto mesh = b.finish(name);
    mesh->setColors(colors);
    return mesh;
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::hexahedron(const Corners& corners,
                                                           const std::string& name) {
    Builder b;
    b.hexahedron(corners);
    return b.finish(name);
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::carBody(Vector3 size, float bottom) {
    const float halfW = size.x * 0.5f, halfL = size.z * 0.5f;
    // With size.y = 1.4 and bottom = 0.3 the hull ends at 1.07 and the roof at 1.7. carGlass fills
    // the gap between them and repeats these fractions, so change both together.
    const float hullTop = bottom + size.y * 0.55f;
    const float cabinTop = bottom + size.y;
    Builder b;
    // Hull: the nose and tail slope in towards the top.
    b.hexahedron(taper({-halfW, bottom, -halfL}, {halfW, hullTop, halfL}, hullTop, 0.05f * size.x,
                       0.12f * size.z, 0.05f * size.z));
    // Roof over the cabin, which sits a little behind the middle.
    const float roofFront = 0.12f * size.z, roofBack = -0.28f * size.z;
    b.hexahedron(boxCorners({-halfW * 0.78f, cabinTop - 0.05f * size.y, roofBack},
                            {halfW * 0.78f, cabinTop, roofFront}));
    return b.finish("Car Body");
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::carGlass(Vector3 size, float bottom) {
    const float halfW = size.x * 0.5f;
    const float hullTop = bottom + size.y * 0.55f;
    const float roofBottom = bottom + size.y * 0.95f;
    Builder b;
    // The foot of the glass stays within the hull's top: 0.88 of the half width against 0.9 there,
    // and z from -0.36 to 0.28 of the length against -0.45 to 0.38.
    Corners k = boxCorners({-halfW * 0.88f, hullTop, -0.36f * size.z},
                           {halfW * 0.88f, roofBottom, 0.28f * size.z});
    // Raked windscreen and rear window meet the roof.
    for (int i : {2, 3}) k[static_cast<std::size_t>(i)].z = -0.28f * size.z;
    // Corners 2 and 3 are the rear top edge, 6 and 7 the front one; they take the z of the roof's
    // ends in carBody.
    for (int i : {6, 7}) k[static_cast<std::size_t>(i)].z = 0.12f * size.z;
    // Brings the top from 0.88 to 0.78 of the half width, the roof's own width. Plain scaling
    // works because the body is centred on x = 0.
    for (int i : {2, 3, 6, 7}) k[static_cast<std::size_t>(i)].x *= 0.78f / 0.88f;
    b.hexahedron(k);
    return b.finish("Car Glass");
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::blobShadow(float width, float length) {
    // A centre patch at full darkness and a rim fading to nothing.
    const float hw = width * 0.5f, hl = length * 0.5f;
    const float iw = hw * 0.7f, il = hl * 0.8f;
    // Corners 0 to 3 are the inner patch and 4 to 7 the outer edge in the same order, so i + 4 is
    // always the outer partner of i.
    std::vector<Vector3> vertices = {{-iw, 0, -il}, {iw, 0, -il}, {iw, 0, il}, {-iw, 0, il},
                                     {-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}};
    std::vector<engine::Color> colors(8, engine::Color(1, 1, 1, 0.55f));
    // Only the outer corners become transparent; interpolation between them and the inner ones
    // makes the fade.
    for (std::size_t i = 4; i < 8; ++i) colors[i].a = 0;
    std::vector<Vector3> normals(8, Vector3::up());
    // Seen from above (+y) with z forward and x right, anticlockwise.
    std::vector<int> triangles = {0, 3, 2, 0, 2, 1};
    for (int side = 0; side < 4; ++side) {
        // The modulo closes the ring: side 3 joins corner 3 back to corner 0.
        const int a = side, b = (side + 1) % 4;
        for (int i : {a, a + 4, b + 4, a, b + 4, b}) triangles.push_back(i);
    }
    auto mesh = std::make_shared<engine::Mesh>("Blob Shadow");
    mesh->setVertices(vertices);
    mesh->setNormals(normals);
    mesh->setColors(colors);
    mesh->setTriangles(triangles);
    return mesh;
}

// Gives the object the two components a mesh is drawn with. The pointers are taken by value, so a
// caller can pass a copy and go on sharing the mesh or material.
void ProceduralMeshes::attach(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    object.addComponent<engine::MeshFilter>().setMesh(std::move(mesh));
    object.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::roadStrip(const std::vector<Vector3>& centreline,
                                                          float width, bool closed,
                                                          const std::string& name) {
    const engine::Color surface{0.22f, 0.22f, 0.24f, 1};
    const engine::Color line{0.92f, 0.92f, 0.88f, 1};
    constexpr float lineWidth = 0.3f;  // m
    std::vector<Vector3> vertices, normals;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    const std::size_t n = centreline.size();
    // A closed road has one more segment, from the last point back to the first. The test for zero
    // keeps the unsigned n - 1 from wrapping round.
    const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    // The sideways direction at a point: across the average of the segments meeting there.
    auto across = [&](std::size_t i) {
        // Adding n before subtracting 1 keeps the unsigned index from going below zero. At the
        // ends of an open road the wrapped neighbours are unrelated points, so the choice below
        // uses the one adjoining segment instead.
        const Vector3 prev = centreline[(i + n - 1) % n], next = centreline[(i + 1) % n];
        Vector3 along =
            (closed || (i > 0 && i + 1 < n))
                ? next - prev
                : (i == 0 ? centreline[1] - centreline[0] : centreline[i] - centreline[i - 1]);
        along.y = 0;
        along = along.normalized();
        // Travelling along +z, (0,0,1), this gives (1,0,0), which is +x.
        return Vector3{along.z, 0, -along.x};  // to the right of the direction of travel
    };
    // One band from `from` to `to` metres off the centreline (negative to the left).
    auto band = [&](float from, float to, engine::Color color) {
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t a = s, b = (s + 1) % n;
            // Heights are dropped, so the strip lies at y = 0 whatever the centreline's y.
            const Vector3 pa{centreline[a].x, 0, centreline[a].z},
                pb{centreline[b].x, 0, centreline[b].z};
            // Computed per point, not per segment, so two segments meeting at a point get the same
            // edge there and the band has no gap.
            const Vector3 ra = across(a), rb = across(b);
            const int base = static_cast<int>(vertices.size());
            for (const Vector3& v : {pa + ra * from, pa + ra * to, pb + rb * from, pb + rb * to}) {
                vertices.push_back(v);
                normals.push_back(Vector3::up());
                colors.push_back(color);
            }
            // Anticlockwise seen from above (x right, z forward: the same turn as the boxes'
            // faces).
            for (int corner : {0, 1, 2, 1, 3, 2}) triangles.push_back(base + corner);
        }
    };
    const float half = width * 0.5f;
    // With fewer than two points there is no direction to work out, and `across` would index out
    // of range; the result is then a named but empty mesh, not a null pointer.
    if (n >= 2) {
        band(-half, half, surface);
        // For a width of 8 the road spans -4 to 4, and the edge lines run from -3.8 to -3.5 and
        // from 3.5 to 3.8.
        band(-half + 0.2f, -half + 0.2f + lineWidth, line);
        band(half - 0.2f - lineWidth, half - 0.2f, line);
    }
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->setVertices(vertices);
    mesh->setNormals(normals);
    mesh->setColors(colors);
    mesh->setTriangles(triangles);
    return mesh;
}

}  // namespace scenes
