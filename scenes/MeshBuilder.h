#pragma once
// Collects flat-shaded faces for a mesh built in code. Every face has vertices of its own, so
// normals and colours stay per face; faces are wound anticlockwise seen from outside.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace scenes {

class MeshBuilder {
public:
    // Eight corners indexed by bits: 1 is +x, 2 is +y, 4 is +z. Must be convex.
    using Corners = std::array<engine::Vector3, 8>;
    // A place along a strip on the ground and the direction to its right.
    struct StripFrame {
        engine::Vector3 position;
        engine::Vector3 right;
    };

    engine::Color color = engine::Color::white();  // of the faces added next

    // A flat quad facing away from `inside`.
    void quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
              engine::Vector3 inside);
    void hexahedron(const Corners& corners);
    // Quads facing up between `from` and `to` metres right of the frames (negative: left),
    // `lift` metres above them, over `count` pieces starting at frame `first`; a piece joins
    // a frame to the next one, and the last frame to the first.
    void band(const std::vector<StripFrame>& frames, std::size_t first, std::size_t count,
              float from, float to, float lift = 0);

    static Corners boxCorners(engine::Vector3 min, engine::Vector3 max);

    // The mesh; vertex colours only when some face is not white.
    std::shared_ptr<engine::Mesh> finish(const std::string& name) const;

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
};

}  // namespace scenes
