#pragma once
// Meshes built in code from content sizes: boxes for the ground and barriers, and the
// low-poly car body with its glass. All faces are flat-shaded and wound anticlockwise seen
// from outside.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "scenes/MeshBuilder.h"

namespace engine {
class SceneObject;
}

namespace scenes {

class ProceduralMeshes {
public:
    // Eight corners indexed by bits: 1 is +x, 2 is +y, 4 is +z. Must be convex.
    using Corners = MeshBuilder::Corners;

    static std::shared_ptr<engine::Mesh> box(engine::Vector3 size, engine::Vector3 center,
                                             const std::string& name);
    // A box whose top face is split into `tile`-sized squares of alternating shade, so the
    // eye can tell how fast the ground passes.
    static std::shared_ptr<engine::Mesh> tiledGround(engine::Vector3 size, float tile,
                                                     const std::string& name);
    static std::shared_ptr<engine::Mesh> hexahedron(const Corners& corners,
                                                    const std::string& name);
    // A car body that fills `size` (x width, y height, z length) above y = `bottom`: a hull
    // with a sloped nose and tail, and a roof over the cabin. The glass fills the cabin.
    static std::shared_ptr<engine::Mesh> carBody(engine::Vector3 size, float bottom);
    static std::shared_ptr<engine::Mesh> carGlass(engine::Vector3 size, float bottom);
    // A flat road along `centreline` (points on the ground, y ignored), `width` wide, with a
    // light edge line on each side; `closed` joins the last point to the first.
    static std::shared_ptr<engine::Mesh> roadStrip(const std::vector<engine::Vector3>& centreline,
                                                   float width, bool closed,
                                                   const std::string& name);
    // A flat dark square on the ground under the car, its alpha fading towards the edges.
    static std::shared_ptr<engine::Mesh> blobShadow(float width, float length);

    // Gives `object` a MeshFilter with `mesh` and a MeshRenderer with `material`.
    static void attach(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> material);
};

}  // namespace scenes
