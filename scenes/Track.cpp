/*
 * Turns a track file into scene objects. assembleTrack first loads the description, which throws
 * on a bad file while no object exists yet, then takes frames and barrier blocks from the
 * centreline and creates the objects in one runtime assembly. What a car touches and what is seen
 * are built separately from the same frames, blocks and widths, so a change to one side has to
 * reach the other. The returned Track keeps references to the pieces.
 */
#include "scenes/Track.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Material.h"
#include "scenes/ProceduralMeshes.h"
#include "scenes/TrackMeshes.h"

namespace scenes {
namespace {

using engine::PhysicsMaterialRef;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

constexpr std::size_t piecesPerGround = 16;  // samples per road or grass collider (about 50 m)
// Carries the grass on under the barrier and out behind it: with the default sizes the barrier
// spans 13 to 16 m from the centreline and the grass ends at 18 m.
constexpr float grassBeyondBarrier = 2;      // m of grass behind the barriers
constexpr float barrierSink = 0.5f;          // m of barrier below the ground: no gap under it
constexpr float straightBarrierTurn = 1.0f;  // degrees a run of barrier may bend and stay one block
constexpr float longestBarrier = 40;         // m
constexpr float triggerHeight = 4;           // m
constexpr float checkpointDepth = 1;         // m
// Has to exceed the track's own reach from the centreline. The widest sizes TrackDescription
// accepts give 20 + 40 + 10 + 2 = 72 m.
constexpr float fieldMargin = 150;           // m of field around the track
// Keeps the field from sharing a height with the road and grass at y = 0 and flickering through
// them.
constexpr float fieldDepth = 0.03f;          // m below the ground

PhysicsMaterialRef material(const char* name, float friction, float bounciness) {
    auto m = std::make_shared<engine::PhysicsMaterial>();
    m->name = name;  // the wheels look up their grip by this name
    m->friction = friction;
    m->bounciness = bounciness;
    return m;
}

SceneObject& child(const std::string& name, SceneObject& parent) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    return o;
}

// Ground colliders from `from` to `to` metres right of the centreline, in pieces.
void groundPieces(const TrackMeshes::Frames& frames, float from, float to, const std::string& name,
                  const char* tag, const PhysicsMaterialRef& surface, SceneObject& parent,
                  std::vector<engine::Ref<SceneObject>>& out) {
    for (std::size_t first = 0; first < frames.size(); first += piecesPerGround) {
        // One sample piece more than the next collider starts at: a ray down exactly on the
        // seam of two meshes finds neither, so the seams lie inside the neighbour instead.
        const std::size_t count = std::min(piecesPerGround, frames.size() - first) + 1;
        // With 40 samples the pieces start at 0, 16 and 32 and get a count of 17, 17 and 9. The
        // last one uses frames 32 to 41, which groundStrip wraps to 0 and 1, so it closes the lap
        // and overlaps the first piece.
        std::vector<Vector3> vertices;
        std::vector<std::uint32_t> indices;
        TrackMeshes::groundStrip(frames, first, count, from, to, vertices, indices);
        // Numbered by what `out` already holds. Both grass sides share one list, so with three
        // pieces a side the right ones are numbered 3 to 5.
        SceneObject& piece = child(name + " " + std::to_string(out.size()), parent);
        piece.setTag(tag);
        auto& collider = piece.addComponent<engine::MeshCollider>();
        collider.setMesh(std::move(vertices), std::move(indices));
        collider.setMaterial(surface);
        out.push_back(&piece);
    }
}

// Blocks along one side (+1 right, -1 left): one per piece on bends, merged on the straights.
void barrierBlocks(const TrackDescription& d, float side, std::vector<TrackMeshes::Block>& out) {
    const auto& samples = d.centreline.samples();
    const std::size_t n = samples.size();
    // The line through the middle of the blocks: 13 + 1.5 = 14.5 m out with the default sizes.
    const float offset = side * (d.barrierOffset() + d.barrierThickness / 2);
    const float height = d.barrierHeight + barrierSink;
    // Wraps, because the last block ends at index n, which is the first sample again.
    auto along = [&](std::size_t i) {
        const TrackSpline::Sample& s = samples[i % n];
        return s.position + s.right * offset;
    };
    std::size_t i = 0;
    while (i < n) {
        // Grows the block by one sample while the next end still fits. Both tests measure from
        // sample i, so a gentle bend can't add up unnoticed over many small turns. On a straight
        // with samples 3 m apart it stops at 13 pieces, 39 m, since 42 m is over the limit. j
        // starts at i + 1, so a block covers at least one piece and the outer loop moves on.
        std::size_t j = i + 1;
        while (j < n &&
               Vector3::angle(samples[i].forward, samples[(j + 1) % n].forward) <
                   straightBarrierTurn &&
               Vector3::distance(along(i), along(j + 1)) < longestBarrier)
            ++j;
        const Vector3 a = along(i), b = along(j);
        // Half a thickness longer at each end, so the blocks close up round the bends.
        const float length = Vector3::distance(a, b) + d.barrierThickness;
        // The default height is 1.5 + 0.5 = 2 m, so the centre lies at 2 / 2 - 0.5 = 0.5 m and the
        // block stands from -0.5 to 1.5 m. The length is the z size because lookRotation turns z
        // along the wall.
        out.push_back({(a + b) * 0.5f + Vector3{0, height / 2 - barrierSink, 0},
                       {d.barrierThickness, height, length},
                       Quaternion::lookRotation(b - a)});
        i = j;
    }
}

SceneObject& trigger(const std::string& name, const TrackSpline::Sample& at, float width,
                     float depth, SceneObject& parent) {
    SceneObject& o = child(name, parent);
    // Lifted by half its height so that the box stands on the ground, its width across the road
    // and its depth along the driving direction.
    o.transform().setPositionAndRotation(at.position + Vector3{0, triggerHeight / 2, 0},
                                         Quaternion::lookRotation(at.forward));
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize({width, triggerHeight, depth});
    box.setTrigger(true);
    return o;
}

// White whatever the surface: the colours that differ are set on the MeshBuilder in TrackMeshes.
std::shared_ptr<engine::Material> look(const char* name) {
    return std::make_shared<engine::Material>(name, engine::Color::white());
}

// Road surfaces carry the asphalt grain.
std::shared_ptr<engine::Material> asphalt(const char* name) {
    auto material = look(name);
    material->groundDetail = true;
    return material;
}

}  // namespace

Track assembleTrack(const std::filesystem::path& file) {
    Track track;
    // Has to come first: outerLimit() and the widths below read the description filled in here.
    track.description = TrackDescription::load(file);
    const TrackDescription& d = track.description;
    const TrackSpline& line = d.centreline;
    const TrackMeshes::Frames frames = TrackMeshes::frames(line);
    const float half = d.roadWidth / 2;
    const float grassOuter = track.outerLimit() + grassBeyondBarrier;
    const float across = 2 * d.barrierOffset();  // road and grass, barrier face to barrier face

    std::vector<TrackMeshes::Block> blocks;
    barrierBlocks(d, -1, blocks);
    barrierBlocks(d, 1, blocks);

    engine::Runtime::current().assemble([&] {
        // Neither this object nor the groups under it are moved, because the vertices and
        // positions given to them are in track coordinates.
        SceneObject& root = SceneObject::create("Track");

        SceneObject& road = child("Road", root);
        groundPieces(frames, -half, half, "Road", roadTag, material("asphalt", 1.0f, 0), road,
                     track.roadPieces);
        ProceduralMeshes::attach(road, TrackMeshes::road(line, d.roadWidth), asphalt("Road"));

        SceneObject& grass = child("Grass", root);
        const PhysicsMaterialRef turf = material("grass", 0.6f, 0);
        groundPieces(frames, -grassOuter, -half, "Grass Left", grassTag, turf, grass,
                     track.grassPieces);
        groundPieces(frames, half, grassOuter, "Grass Right", grassTag, turf, grass,
                     track.grassPieces);
        ProceduralMeshes::attach(grass, TrackMeshes::grass(line, d.roadWidth, grassOuter),
                                 look("Grass"));

        // Starts from a real sample. Starting from zero would stretch the field to the origin for
        // a track that lies away from it.
        Vector3 min = frames.front().position, max = min;
        for (const auto& f : frames) {
            min = {std::min(min.x, f.position.x), 0, std::min(min.z, f.position.z)};
            max = {std::max(max.x, f.position.x), 0, std::max(max.z, f.position.z)};
        }
        const Vector3 margin{fieldMargin, 0, fieldMargin};
        ProceduralMeshes::attach(child("Field", root),
                                 TrackMeshes::field(min - margin - Vector3{0, fieldDepth, 0},
                                                    max + margin - Vector3{0, fieldDepth, 0}),
                                 look("Field"));

        SceneObject& walls = child("Barriers", root);
        const PhysicsMaterialRef stone = material("concrete", 0.3f, 0.1f);
        // Left side first, then right, as the blocks were added. The mesh attached below comes
        // from the same blocks, so what is hit is what is seen.
        for (const TrackMeshes::Block& block : blocks) {
            SceneObject& wall = child("Barrier " + std::to_string(track.barriers.size()), walls);
            wall.setTag(wallTag);
            wall.transform().setPositionAndRotation(block.centre, block.rotation);
            auto& box = wall.addComponent<engine::BoxCollider>();
            box.setSize(block.size);
            box.setMaterial(stone);
            track.barriers.push_back(&wall);
        }
        ProceduralMeshes::attach(walls, TrackMeshes::barriers(blocks), look("Barrier"));
        ProceduralMeshes::attach(child("Trackside", root),
                                 TrackMeshes::tracksideMesh(
                                     TrackMeshes::trackside(line, d.roadWidth, d.barrierOffset())),
                                 look("Trackside"));

        const TrackSpline::Sample finish = line.at(0);
        // The trigger reaches from barrier to barrier, 26 m by default, so a car on the grass
        // still crosses it. The painted stripe covers the road only.
        track.finishLine =
            &trigger("FinishLine", finish, across, TrackDescription::finishDepth, root);
        ProceduralMeshes::attach(
            child("FinishStripe", root),
            TrackMeshes::finishLine(finish, d.roadWidth, TrackDescription::finishDepth),
            look("Finish"));
        SceneObject& checkpoints = child("Checkpoints", root);
        for (std::size_t i = 0; i < d.checkpoints.size(); ++i) {
            // A fraction of 0.25 on a 1000 m lap puts Checkpoint1 at 250 m. TrackDescription::load
            // refuses a list that doesn't increase, so this is lap order.
            track.checkpoints.push_back(&trigger("Checkpoint" + std::to_string(i + 1),
                                                 line.at(d.checkpoints[i] * line.length()), across,
                                                 checkpointDepth, checkpoints));
        }

        // The first waypoint a spacing ahead of the start, the last one at the start.
        SceneObject& path = SceneObject::create("AIPath");
        // Created without a parent, so the path stands beside "Track", not under it.
        track.path = &path;
        // Rounds to a whole number of waypoints, at least four, then spreads them evenly: 1000 m
        // at 15 m gives 67 waypoints 14.93 m apart.
        const int count =
            std::max(4, static_cast<int>(std::lround(line.length() / d.waypointSpacing)));
        const float spacing = line.length() / static_cast<float>(count);
        for (int k = 1; k <= count; ++k) {
            // For the last k this is startDistance plus a full lap, which is the start again. It
            // relies on at() going round the closed line for distances past the end.
            const TrackSpline::Sample at =
                line.at(d.startDistance + spacing * static_cast<float>(k));
            SceneObject& node = child(std::to_string(k), path);
            node.transform().setPositionAndRotation(at.position,
                                                    Quaternion::lookRotation(at.forward));
            track.waypoints.push_back(&node);
        }
        const TrackSpline::Sample start = line.at(d.startDistance);
        track.startPosition = start.position;
        track.startRotation = Quaternion::lookRotation(start.forward);
    });
    return track;
}

}  // namespace scenes
