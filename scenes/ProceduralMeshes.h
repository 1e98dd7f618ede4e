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

// The outline of a car body in the car's own axes (x right, y up, z forward): a lower body in
// three parts (bonnet, the part under the cabin, boot) up to the waist, and a glass cabin
// under a roof. Lengths in metres, shares as fractions.
struct CarShape {
    float length = 4.2f;      // m
    float width = 1.76f;      // m
    float sill = 0;           // m, y of the underside
    float roof = 1.2f;        // m, y of the top of the roof
    float centerZ = 0;        // m, z of the body's middle
    float bonnet = 0.3f;      // of the length, nose to windscreen base
    float cabin = 0.45f;      // of the length; the boot takes what is left
    float waist = 0.5f;       // bonnet and boot lid height, of the sill-to-roof height
    float roofWidth = 0.8f;   // of the width
    float noseDrop = 0.3f;    // fall of the bonnet towards the nose, of the waist's height
    float tailDrop = 0.1f;    // fall of the boot lid towards the tail, of the waist's height
    float screenRake = 0.3f;  // of the cabin length, taken by the windscreen's slope
    float rearRake = 0.3f;    // of the cabin length, taken by the rear window's slope
    float spoiler = 0;        // m, height of a rear wing above the boot lid; 0 for none
    // The wheels the body leaves room for: the lower body is cut back to the chassis between
    // the tyres around each axle, up to just over the tyre. A radius of 0 cuts no arches.
    float wheelRadius = 0;  // m
    float wheelCentre = 0;  // m, y of the wheel centres
    float frontAxle = 0;    // m, z
    float rearAxle = 0;     // m, z
    float wheelInner = 0;   // m, |x| of the tyres' inner faces
};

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
    // The painted body of `shape` (lower body, roof and any wing) and its glass cabin, which
    // meets the roof above and the waist below.
    static std::shared_ptr<engine::Mesh> carBody(const CarShape& shape);
    static std::shared_ptr<engine::Mesh> carGlass(const CarShape& shape);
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
