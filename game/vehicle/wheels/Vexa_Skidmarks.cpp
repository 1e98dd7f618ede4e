#include "game/vehicle/wheels/Vexa_Skidmarks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using engine::Vector3;

void Vexa_Skidmarks::onCreate() {
    meshFilter = getComponent<engine::MeshFilter>();
    skidmarks.assign(static_cast<std::size_t>(maxMarks), markSection{});
    followers_.assign(static_cast<std::size_t>(maxMarks), noFollower);
    changedSlots_.reserve(static_cast<std::size_t>(maxMarks) / 4);
    if (meshFilter && !meshFilter->mesh())
        meshFilter->setMesh(std::make_shared<engine::Mesh>("Skidmarks"));
}

void Vexa_Skidmarks::onStart() {
    if (transform().position() != Vector3::zero()) transform().setPosition(Vector3::zero());
}

void Vexa_Skidmarks::onLateUpdate() {
    if (!updated) return;
    if (!sceneObject().runtime().presented()) {
        // Nobody sees the marks: the mesh is made whole once somebody does.
        rebuildNeeded_ = true;
        return;
    }
    updated = false;
    if (rebuildNeeded_ || !writeChangedQuads()) {
        fadeClock_ = numMarks;
        rebuildMesh();
        return;
    }
    if (numMarks - fadeClock_ >= fadeRefresh && !refreshFading()) rebuildMesh();
}

engine::Color Vexa_Skidmarks::colorOf(const markSection& section, int index) const {
    const float age = static_cast<float>(std::max(0, fadeClock_ - 1 - index));
    const float solid = fadeFrom * static_cast<float>(maxMarks);
    // Ages are counted up to fadeRefresh sections late, so the fade ends that much early.
    const float span =
        std::max(1.0f, static_cast<float>(maxMarks) - solid - static_cast<float>(fadeRefresh));
    const float fade = std::clamp(1 - (age - solid) / span, 0.0f, 1.0f);
    return {markColor.r, markColor.g, markColor.b, section.intensity * markOpacity * fade};
}

int Vexa_Skidmarks::sectionInSlot(int slotIndex) const {
    const int newest = numMarks - 1;
    return newest - ((newest - slotIndex) % maxMarks + maxMarks) % maxMarks;
}

bool Vexa_Skidmarks::refreshFading() {
    fadeClock_ = numMarks;
    if (!meshFilter || !meshFilter->mesh()) return true;
    const int live = std::min(numMarks, maxMarks);
    const int oldest = numMarks - live;
    // The newest section old enough to fade; younger ones kept their full colour.
    const int lastFading =
        numMarks - 2 - static_cast<int>(std::floor(fadeFrom * static_cast<float>(maxMarks)));
    if (lastFading < oldest) return true;
    // A quad takes its older end's colour from its previous section, which may be old enough to
    // fade when the quad's own section is not (a strip that lingered while others went on).
    int youngest = lastFading;
    for (int index = lastFading + 1; index < numMarks; ++index) {
        const int previous = slot(index).lastIndex;
        if (previous != -1 && previous <= lastFading) youngest = index;
    }
    // Their slots run on from the oldest's, wrapping once at the end of the ring.
    const int first = slotOf(oldest);
    const int count = youngest - oldest + 1;
    const int toEnd = std::min(count, live - first);
    return writeSlots(first, toEnd) && (count == toEnd || writeSlots(0, count - toEnd));
}

int Vexa_Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0) return -1;
    // Index 0 is never tested: a strip continuing section 0 always gets a new section.
    if (lastIndex > 0 && Vector3::distance(pos, slot(lastIndex).pos) < minDistance)
        return lastIndex;

    const int index = numMarks;
    // The previous section is still in the ring unless its slot is the one written now or was
    // written again since.
    const bool lastInRing = lastIndex >= 0 && lastIndex < index && lastIndex > index - maxMarks;
    markSection& s = slot(index);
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
    ++numMarks;

    // Which quads this changes: the new section's, and the one that continued the section now
    // too old to start a quad. Anything else (a strip continued twice, a previous section that
    // had already been overwritten) changes sections the bookkeeping does not follow.
    int& followerOfNew = followers_[static_cast<std::size_t>(slotOf(index))];
    followerOfNew = noFollower;
    if (lastInRing) {
        int& follower = followers_[static_cast<std::size_t>(slotOf(lastIndex))];
        follower = follower == noFollower ? index : severalFollowers;
        if (follower == severalFollowers) rebuildNeeded_ = true;
    } else if (lastIndex != -1) {
        rebuildNeeded_ = true;
    }
    changed(slotOf(index));
    if (const int oldest = numMarks - maxMarks; oldest >= 0) {
        const int follower = followers_[static_cast<std::size_t>(slotOf(oldest))];
        if (follower >= 0) changed(slotOf(follower));
        if (follower == severalFollowers) rebuildNeeded_ = true;
    }
    return index;
}

void Vexa_Skidmarks::changed(int slotIndex) {
    if (rebuildNeeded_) return;
    // A frame that changes a large part of the ring is cheaper rebuilt whole.
    if (changedSlots_.size() >= changedSlots_.capacity()) {
        rebuildNeeded_ = true;
        changedSlots_.clear();
        return;
    }
    changedSlots_.push_back(slotIndex);
}

void Vexa_Skidmarks::writeQuad(int slotIndex, std::size_t at) {
    auto& [vertices, normals, tangents, colors, uvs, triangles] = scratch_;
    const markSection& c = skidmarks[static_cast<std::size_t>(slotIndex)];
    const int base = slotIndex * 4;
    const std::size_t v = at * 4, t = at * 6;
    uvs[v] = {0, 0};
    uvs[v + 1] = {1, 0};
    uvs[v + 2] = {0, 1};
    uvs[v + 3] = {1, 1};
    if (!formsSegment(c)) {
        // Nothing drawn: both triangles collapse onto the first vertex, and the vertices sit at
        // the section's own centre, so they keep the bounds to where marks are. Only what a
        // section never changes once written is used (a strip's start gets its edges later).
        std::fill_n(vertices.begin() + v, 4, c.pos);
        std::fill_n(normals.begin() + v, 4, c.normal);
        std::fill_n(tangents.begin() + v, 4, engine::Vector4(0, 0, 0, 0));
        std::fill_n(colors.begin() + v, 4, colorOf(c, sectionInSlot(slotIndex)));
        std::fill_n(triangles.begin() + t, 6, base);
        return;
    }
    const markSection& l = slot(c.lastIndex);
    const engine::Color from = colorOf(l, c.lastIndex), to = colorOf(c, sectionInSlot(slotIndex));
    vertices[v] = l.posl;
    vertices[v + 1] = l.posr;
    vertices[v + 2] = c.posl;
    vertices[v + 3] = c.posr;
    normals[v] = normals[v + 1] = l.normal;
    normals[v + 2] = normals[v + 3] = c.normal;
    tangents[v] = tangents[v + 1] = l.tangent;
    tangents[v + 2] = tangents[v + 3] = c.tangent;
    colors[v] = colors[v + 1] = from;
    colors[v + 2] = colors[v + 3] = to;
    std::size_t i = t;
    for (const int corner : {0, 2, 1, 2, 3, 1}) triangles[i++] = base + corner;
}

bool Vexa_Skidmarks::writeChangedQuads() {
    if (!meshFilter || !meshFilter->mesh()) return true;
    engine::Mesh& mesh = *meshFilter->mesh();
    // Someone else changed the mesh: it no longer holds our quads.
    if (mesh.vertexCount() != meshSlots_ * 4 ||
        mesh.triangles().size() != static_cast<std::size_t>(meshSlots_) * 6)
        return false;
    // Slots side by side are written together: a frame's new sections, and those that lost
    // their start just ahead of them, make a run or two.
    std::sort(changedSlots_.begin(), changedSlots_.end());
    changedSlots_.erase(std::unique(changedSlots_.begin(), changedSlots_.end()),
                        changedSlots_.end());
    for (std::size_t runStart = 0; runStart < changedSlots_.size();) {
        std::size_t runEnd = runStart + 1;
        while (runEnd < changedSlots_.size() &&
               changedSlots_[runEnd] == changedSlots_[runEnd - 1] + 1)
            ++runEnd;
        if (!writeSlots(changedSlots_[runStart], static_cast<int>(runEnd - runStart))) return false;
        runStart = runEnd;
    }
    changedSlots_.clear();
    return true;
}

bool Vexa_Skidmarks::writeSlots(int first, int count) {
    // New slots are appended in order; one past the end would leave a gap.
    if (first > meshSlots_) return false;
    if (count <= 0) return true;
    fillQuads(first, count);
    auto& [vertices, normals, tangents, colors, uvs, triangles] = scratch_;
    engine::Mesh& mesh = *meshFilter->mesh();
    if (!mesh.writeVertices(first * 4, {vertices, normals, tangents, colors, uvs}) ||
        !mesh.writeTriangles(first * 6, triangles))
        return false;
    meshSlots_ = std::max(meshSlots_, first + count);
    return true;
}

void Vexa_Skidmarks::fillQuads(int first, int count) {
    auto& [vertices, normals, tangents, colors, uvs, triangles] = scratch_;
    const auto slots = static_cast<std::size_t>(count);
    vertices.resize(slots * 4);
    normals.resize(slots * 4);
    tangents.resize(slots * 4);
    colors.resize(slots * 4);
    uvs.resize(slots * 4);
    triangles.resize(slots * 6);
    for (std::size_t i = 0; i < slots; ++i) writeQuad(first + static_cast<int>(i), i);
}

void Vexa_Skidmarks::rebuildMesh() {
    updated = false;
    rebuildNeeded_ = false;
    changedSlots_.clear();
    if (!meshFilter || !meshFilter->mesh()) return;

    // Scratch arrays live with the manager so a rebuild allocates nothing once warmed up.
    const int live = std::min(numMarks, maxMarks);
    fillQuads(0, live);
    const auto& [vertices, normals, tangents, colors, uvs, triangles] = scratch_;
    engine::Mesh& mesh = *meshFilter->mesh();
    mesh.clear();
    mesh.setVertices(vertices);
    mesh.setNormals(normals);
    mesh.setTangents(tangents);
    mesh.setTriangles(triangles);
    mesh.setColors(colors);
    mesh.setUv(uvs);
    meshSlots_ = live;
}

Vexa_Skidmarks& Vexa_Skidmarks::createManager() {
    engine::SceneObject& object = engine::SceneObject::create("Vexa_Skidmarks");
    object.addComponent<engine::MeshFilter>();
    // The marks' colour and darkness are their vertices'.
    object.addComponent<engine::MeshRenderer>().setSharedMaterial(
        std::make_shared<engine::Material>("Skidmarks", engine::Color::white()));
    return object.addComponent<Vexa_Skidmarks>();
}

}  // namespace game
