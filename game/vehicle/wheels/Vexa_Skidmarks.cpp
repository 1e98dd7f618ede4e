#include "game/vehicle/wheels/Vexa_Skidmarks.h"

#include <algorithm>
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using engine::Vector3;

void Vexa_Skidmarks::onCreate() {
    meshFilter = getComponent<engine::MeshFilter>();
    skidmarks.assign(static_cast<std::size_t>(maxMarks), markSection{});
    if (meshFilter && !meshFilter->mesh())
        meshFilter->setMesh(std::make_shared<engine::Mesh>("Skidmarks"));
}

void Vexa_Skidmarks::onStart() {
    if (transform().position() != Vector3::zero()) transform().setPosition(Vector3::zero());
}

void Vexa_Skidmarks::onLateUpdate() {
    if (updated) rebuildMesh();
}

int Vexa_Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0) return -1;
    // Index 0 is never tested: a strip continuing section 0 always gets a new section.
    if (lastIndex > 0 && Vector3::distance(pos, slot(lastIndex).pos) < minDistance)
        return lastIndex;

    markSection& s = slot(numMarks);
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;

    if (lastIndex != -1) {
        markSection& last = slot(lastIndex);
        const Vector3 x = Vector3::cross(s.pos - last.pos, normal).normalized();
        const Vector3 halfWidth = x * (markWidth * 0.5f);
        s.posl = s.pos + halfWidth;
        s.posr = s.pos - halfWidth;
        s.tangent = engine::Vector4(x.x, x.y, x.z, 1);
        if (last.lastIndex == -1) {
            // The strip's first section had no direction yet: its edges start at this centre.
            last.tangent = s.tangent;
            last.posl = s.pos + halfWidth;
            last.posr = s.pos - halfWidth;
        }
    }
    updated = true;
    return numMarks++;
}

void Vexa_Skidmarks::rebuildMesh() {
    updated = false;
    if (!meshFilter || !meshFilter->mesh()) return;

    const int live = std::min(numMarks, maxMarks);
    // A section whose previous one has been overwritten starts no quad.
    const auto formsSegment = [this](const markSection& c) {
        return c.lastIndex != -1 && c.lastIndex > numMarks - maxMarks;
    };
    const auto segments = static_cast<std::size_t>(
        std::count_if(skidmarks.begin(), skidmarks.begin() + live, formsSegment));

    // Scratch arrays live with the manager so a rebuild allocates nothing once warmed up.
    auto& [vertices, normals, tangents, colors, uvs, triangles] = scratch_;
    vertices.resize(segments * 4);
    normals.resize(segments * 4);
    tangents.resize(segments * 4);
    colors.resize(segments * 4);
    uvs.resize(segments * 4);
    triangles.resize(segments * 6);

    std::size_t v = 0, t = 0;
    for (int i = 0; i < live; ++i) {
        const markSection& c = skidmarks[static_cast<std::size_t>(i)];
        if (!formsSegment(c)) continue;
        const markSection& l = slot(c.lastIndex);
        // Each element is written from a local, never read back from the array just written.
        const engine::Color from(0, 0, 0, l.intensity), to(0, 0, 0, c.intensity);
        vertices[v] = l.posl;
        vertices[v + 1] = l.posr;
        vertices[v + 2] = c.posl;
        vertices[v + 3] = c.posr;
        normals[v] = l.normal;
        normals[v + 1] = l.normal;
        normals[v + 2] = c.normal;
        normals[v + 3] = c.normal;
        tangents[v] = l.tangent;
        tangents[v + 1] = l.tangent;
        tangents[v + 2] = c.tangent;
        tangents[v + 3] = c.tangent;
        colors[v] = from;
        colors[v + 1] = from;
        colors[v + 2] = to;
        colors[v + 3] = to;
        uvs[v] = {0, 0};
        uvs[v + 1] = {1, 0};
        uvs[v + 2] = {0, 1};
        uvs[v + 3] = {1, 1};
        const int base = static_cast<int>(v);
        for (int corner : {0, 2, 1, 2, 3, 1}) triangles[t++] = base + corner;
        v += 4;
    }

    engine::Mesh& mesh = *meshFilter->mesh();
    mesh.clear();
    mesh.setVertices(vertices);
    mesh.setNormals(normals);
    mesh.setTangents(tangents);
    mesh.setTriangles(triangles);
    mesh.setColors(colors);
    mesh.setUv(uvs);
}

Vexa_Skidmarks& Vexa_Skidmarks::createManager() {
    engine::SceneObject& object = engine::SceneObject::create("Vexa_Skidmarks");
    object.addComponent<engine::MeshFilter>();
    // Darkness follows the vertex alpha; the strip is black.
    object.addComponent<engine::MeshRenderer>().setSharedMaterial(
        std::make_shared<engine::Material>("Skidmarks", engine::Color::black()));
    return object.addComponent<Vexa_Skidmarks>();
}

}  // namespace game
