#include "scenes/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/MeshBuilder.h"

namespace scenes {
using engine::Vector3;

std::shared_ptr<engine::Mesh> ProceduralMeshes::box(Vector3 size, Vector3 center,
                                                    const std::string& name) {
    MeshBuilder b;
    b.hexahedron(MeshBuilder::boxCorners(center - size * 0.5f, center + size * 0.5f));
    return b.finish(name);
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::tiledGround(Vector3 size, float tile,
                                                            const std::string& name) {
    MeshBuilder b;
    const Vector3 half = size * 0.5f;
    // Sides and bottom as a box; the top is drawn by the tiles instead.
    b.hexahedron(MeshBuilder::boxCorners(half * -1.0f, {half.x, half.y - 0.001f, half.z}));
    const int across = std::max(1, static_cast<int>(std::round(size.x / tile)));
    const int along = std::max(1, static_cast<int>(std::round(size.z / tile)));
    const float dx = size.x / static_cast<float>(across), dz = size.z / static_cast<float>(along);
    const Vector3 below{0, -1, 0};
    for (int i = 0; i < across; ++i)
        for (int k = 0; k < along; ++k) {
            const float x0 = -half.x + dx * static_cast<float>(i),
                        z0 = -half.z + dz * static_cast<float>(k);
            const float shade = (i + k) % 2 ? 1.0f : 0.9f;
            b.color = engine::Color(shade, shade, shade, 1);
            b.quad({x0, half.y, z0}, {x0 + dx, half.y, z0}, {x0 + dx, half.y, z0 + dz},
                   {x0, half.y, z0 + dz}, below);
        }
    return b.finish(name);
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::hexahedron(const Corners& corners,
                                                           const std::string& name) {
    MeshBuilder b;
    b.hexahedron(corners);
    return b.finish(name);
}

namespace {

// Heights and stations of a car shape along its length, shared by the body and its glass.
struct CarStations {
    float halfWidth, topHalfWidth;  // m, at the sill and at the waist
    float nose, tail;               // z of the bumpers
    float screenBase, rearBase;     // z where the windscreen and the rear window meet the waist
    float roofFront, roofBack;      // z of the roof's edges
    float sill, waist, roof, roofUnderside;
    float noseTop, tailTop;    // y of the bonnet's and the boot lid's ends
    float noseTuck, tailTuck;  // m the top of each bumper sits back from its foot
    float roofHalfWidth;

    explicit CarStations(const CarShape& s) {
        halfWidth = s.width * 0.5f;
        topHalfWidth = halfWidth * 0.96f;
        nose = s.centerZ + s.length * 0.5f;
        tail = s.centerZ - s.length * 0.5f;
        screenBase = nose - s.bonnet * s.length;
        rearBase = std::max(tail, screenBase - s.cabin * s.length);
        const float cabinLength = screenBase - rearBase;
        roofFront = screenBase - s.screenRake * cabinLength;
        roofBack = rearBase + s.rearRake * cabinLength;
        sill = s.sill;
        roof = s.roof;
        waist = s.sill + s.waist * (s.roof - s.sill);
        roofUnderside = roof - std::min(0.05f, 0.3f * (roof - waist));
        noseTop = waist - s.noseDrop * (waist - sill);
        tailTop = hasBoot() ? waist - s.tailDrop * (waist - sill) : waist;
        noseTuck = 0.05f * s.length;
        tailTuck = 0.03f * s.length;
        roofHalfWidth = halfWidth * s.roofWidth;
        cutArches(s);
    }
    bool hasBoot() const { return rearBase - tail > 0.01f; }

    // Wheel arches: each reaches over its tyre, and the body's top line never dips under the
    // wing over a tyre, falling from it towards the bumpers.
    bool arches = false;
    float frontAxle = 0, rearAxle = 0, archHalf = 0, archTop = 0, wingTop = 0;

    void cutArches(const CarShape& s) {
        arches = s.wheelRadius > 0;
        if (!arches) return;
        frontAxle = s.frontAxle;
        rearAxle = s.rearAxle;
        archHalf = s.wheelRadius * 1.2f;
        archTop = s.wheelCentre + s.wheelRadius * 1.12f;
        wingTop = archTop + 0.05f;
    }

    // The lower body's top line: the bonnet falls from the windscreen to the nose and the boot
    // lid from the rear window to the tail, each reaching its end where the bumper's top is.
    float topAt(float z) const {
        const auto towards = [](float from, float to, float share) {
            return from + (to - from) * std::clamp(share, 0.0f, 1.0f);
        };
        float line = waist;
        if (z > screenBase)
            line = towards(waist, noseTop, (z - screenBase) / (nose - noseTuck - screenBase));
        if (z < rearBase)
            line = towards(waist, tailTop, (rearBase - z) / (rearBase - tail - tailTuck));
        if (!arches) return line;
        const float frontEdge = frontAxle + archHalf, rearEdge = rearAxle - archHalf;
        float wing = wingTop;
        if (z > frontEdge) {
            wing = towards(wingTop, noseTop, (z - frontEdge) / (nose - noseTuck - frontEdge));
        } else if (z < rearEdge) {
            wing = towards(wingTop, tailTop, (rearEdge - z) / (rearEdge - tail - tailTuck));
        } else if (z < frontAxle - archHalf && z > rearAxle + archHalf) {
            // Between the arches the wings fall back to the waist over two arch half-lengths.
            const float out = std::min(frontAxle - archHalf - z, z - rearAxle - archHalf);
            wing = towards(wingTop, waist, out / (2 * archHalf));
        }
        return std::max(line, wing);
    }
};

// One slice of the lower body from `back` to `front` along z, `bottom` to its top line, the
// bottom `bottomHalf` and the top `topHalf` wide either side. `backTuck` and `frontTuck` set the
// top edges back from the ends (the slanted bumpers).
struct Slice {
    float back, front, bottom, bottomHalf, topHalf;
    float backTuck = 0, frontTuck = 0;
    float fixedTop = -1;  // y of a flat top in place of the top line (below an arch)
};

ProceduralMeshes::Corners slice(const CarStations& k, const Slice& s) {
    ProceduralMeshes::Corners c;
    for (int i = 0; i < 8; ++i) {
        const bool right = i & 1, top = i & 2, forward = i & 4;
        const float half = top ? s.topHalf : s.bottomHalf;
        float z = forward ? s.front : s.back;
        if (top) z += forward ? -s.frontTuck : s.backTuck;
        const float y = !top ? s.bottom : (s.fixedTop >= 0 ? s.fixedTop : k.topAt(z));
        c[static_cast<std::size_t>(i)] = {right ? half : -half, y, z};
    }
    return c;
}

// The lower body, sliced at the bumpers, the arches and the cabin's ends. Around an axle the
// slice is cut back to the chassis between the tyres, with the body's skin over the tyre.
void lowerBody(MeshBuilder& b, const CarShape& shape, const CarStations& k) {
    const float chassisHalf = std::min(k.halfWidth, std::max(0.05f, shape.wheelInner - 0.03f));
    std::vector<float> stations{k.tail, k.rearBase, k.screenBase, k.nose};
    if (k.arches) {
        for (float axle : {k.rearAxle, k.frontAxle})
            stations.insert(stations.end(), {axle - k.archHalf, axle + k.archHalf});
        // Where the wings over the tyres fall back to the waist.
        stations.insert(stations.end(),
                        {k.frontAxle - 3 * k.archHalf, k.rearAxle + 3 * k.archHalf});
    }
    for (float& z : stations) z = std::clamp(z, k.tail, k.nose);
    std::sort(stations.begin(), stations.end());
    const auto inArch = [&](float z) {
        return k.arches &&
               (std::fabs(z - k.frontAxle) < k.archHalf || std::fabs(z - k.rearAxle) < k.archHalf);
    };
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const float back = stations[i], front = stations[i + 1];
        if (front - back < 0.01f) continue;
        Slice s{back, front, k.sill, k.halfWidth, k.topHalfWidth};
        // A short end slice cannot take the whole tuck and stay convex.
        if (back == k.tail) s.backTuck = std::min(k.tailTuck, 0.8f * (front - back));
        if (front == k.nose) s.frontTuck = std::min(k.noseTuck, 0.8f * (front - back));
        if (!inArch(0.5f * (back + front))) {
            b.hexahedron(slice(k, s));
            continue;
        }
        Slice chassis = s;
        chassis.bottomHalf = chassis.topHalf = chassisHalf;
        chassis.fixedTop = k.archTop;
        b.hexahedron(slice(k, chassis));
        Slice wing = s;
        wing.bottom = k.archTop;
        b.hexahedron(slice(k, wing));
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> ProceduralMeshes::carBody(const CarShape& shape) {
    const CarStations k(shape);
    MeshBuilder b;
    lowerBody(b, shape, k);
    b.hexahedron(MeshBuilder::boxCorners({-k.roofHalfWidth, k.roofUnderside, k.roofBack - 0.01f},
                                         {k.roofHalfWidth, k.roof, k.roofFront + 0.01f}));
    if (shape.spoiler > 0) {
        // A wing on two struts over the tail.
        const float wingBack = k.tail + k.tailTuck, wingFront = wingBack + 0.07f * shape.length;
        const float wingTop = k.tailTop + shape.spoiler;
        const float wingThickness = std::min(0.04f, shape.spoiler * 0.5f);
        b.hexahedron(
            MeshBuilder::boxCorners({-k.topHalfWidth * 0.95f, wingTop - wingThickness, wingBack},
                                    {k.topHalfWidth * 0.95f, wingTop, wingFront}));
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * k.topHalfWidth * 0.6f;
            b.hexahedron(
                MeshBuilder::boxCorners({x - 0.03f, k.tailTop - 0.01f, wingBack + 0.01f},
                                        {x + 0.03f, wingTop - wingThickness, wingFront - 0.02f}));
        }
    }
    return b.finish("Car Body");
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::carGlass(const CarShape& shape) {
    const CarStations k(shape);
    // The glass stands a little inside the body's sides and reaches just under the waist, so
    // no seam shows where they meet.
    const float baseHalf = k.topHalfWidth * 0.97f, topHalf = k.roofHalfWidth * 0.97f;
    const float base = k.waist - 0.01f;
    Corners c;
    for (int i = 0; i < 8; ++i) {
        const bool right = i & 1, top = i & 2, forward = i & 4;
        const float half = top ? topHalf : baseHalf;
        const float z =
            top ? (forward ? k.roofFront : k.roofBack)
                : (forward ? k.screenBase : k.rearBase + (k.hasBoot() ? 0 : k.tailTuck));
        c[static_cast<std::size_t>(i)] = {right ? half : -half, top ? k.roofUnderside : base, z};
    }
    MeshBuilder b;
    b.hexahedron(c);
    return b.finish("Car Glass");
}

std::shared_ptr<engine::Mesh> ProceduralMeshes::blobShadow(float width, float length) {
    // A centre patch at full darkness and a rim fading to nothing.
    const float hw = width * 0.5f, hl = length * 0.5f;
    const float iw = hw * 0.7f, il = hl * 0.8f;
    std::vector<Vector3> vertices = {{-iw, 0, -il}, {iw, 0, -il}, {iw, 0, il}, {-iw, 0, il},
                                     {-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}};
    std::vector<engine::Color> colors(8, engine::Color(1, 1, 1, 0.55f));
    for (std::size_t i = 4; i < 8; ++i) colors[i].a = 0;
    std::vector<Vector3> normals(8, Vector3::up());
    // Seen from above (+y) with z forward and x right, anticlockwise.
    std::vector<int> triangles = {0, 3, 2, 0, 2, 1};
    for (int side = 0; side < 4; ++side) {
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
    const std::size_t n = centreline.size();
    // The sideways direction at a point: across the average of the segments meeting there.
    std::vector<MeshBuilder::StripFrame> frames;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 prev = centreline[(i + n - 1) % n], next = centreline[(i + 1) % n];
        Vector3 along =
            (closed || (i > 0 && i + 1 < n))
                ? next - prev
                : (i == 0 ? centreline[1] - centreline[0] : centreline[i] - centreline[i - 1]);
        along.y = 0;
        along = along.normalized();
        frames.push_back({{centreline[i].x, 0, centreline[i].z}, {along.z, 0, -along.x}});
    }
    MeshBuilder b;
    const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    const float half = width * 0.5f;
    if (n >= 2) {
        b.color = surface;
        b.band(frames, 0, segments, -half, half);
        b.color = line;
        b.band(frames, 0, segments, -half + 0.2f, -half + 0.2f + lineWidth);
        b.band(frames, 0, segments, half - 0.2f - lineWidth, half - 0.2f);
    }
    return b.finish(name);
}

}  // namespace scenes
