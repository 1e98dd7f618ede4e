#pragma once
// The look of a track, built from the same centreline, widths and boxes as its colliders: the
// road with edge lines, centre dashes and kerbs on the bends, the grass beside it, the field
// under everything, the chequered finish line and the barrier blocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/Mesh.h"
#include "scenes/MeshBuilder.h"
#include "scenes/TrackSpline.h"

namespace scenes {

class TrackMeshes {
public:
    using Frames = std::vector<MeshBuilder::StripFrame>;

    struct Block {
        engine::Vector3 centre;
        engine::Vector3 size;  // m, x across, z along
        engine::Quaternion rotation;
    };

    static Frames frames(const TrackSpline& centreline);

    // A ground strip from `from` to `to` metres right of the frames over `count` pieces from
    // `first`, as a collider mesh: two vertices per frame, two triangles per piece.
    static void groundStrip(const Frames& frames, std::size_t first, std::size_t count, float from,
                            float to, std::vector<engine::Vector3>& vertices,
                            std::vector<std::uint32_t>& indices);

    static std::shared_ptr<engine::Mesh> road(const TrackSpline& centreline, float width);
    // Grass on both sides, from the road's edges out to `outer` metres off the centreline.
    static std::shared_ptr<engine::Mesh> grass(const TrackSpline& centreline, float width,
                                               float outer);
    // A flat square of field under the whole track, a little below the ground.
    static std::shared_ptr<engine::Mesh> field(engine::Vector3 min, engine::Vector3 max);
    static std::shared_ptr<engine::Mesh> finishLine(const TrackSpline::Sample& at, float width,
                                                    float depth);
    static std::shared_ptr<engine::Mesh> barriers(const std::vector<Block>& blocks);

    // What stands beside the road for a sense of speed (no colliders: nothing to hit): three
    // cones on the inside of each tight bend's apex, beyond its kerb, and a marker post every
    // `postSpacing` metres on both sides, `barrierOffset` less a little off the centreline.
    struct Trackside {
        std::vector<engine::Vector3> cones;  // where each cone stands
        std::vector<engine::Vector3> posts;  // where each post stands
    };
    static Trackside trackside(const TrackSpline& centreline, float width, float barrierOffset);
    static std::shared_ptr<engine::Mesh> tracksideMesh(const Trackside& places);

    static constexpr float postSpacing = 25;  // m
};

}  // namespace scenes
