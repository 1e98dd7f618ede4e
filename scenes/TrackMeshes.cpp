/*
 * Turns the sampled centreline into triangles: groundStrip gives bare vertices and indices for
 * colliders, the other builders coloured meshes. Strips are laid out in metres along a sample's
 * right vector, negative being left, so collider and mesh edges fall on the same lines. The line
 * is closed, so the last piece joins up with the first sample. A mesh is gathered in one
 * MeshBuilder, whose colour has to be set before the shapes it is meant for. trackside only picks
 * places, which tracksideMesh then turns into cones and posts.
 */
#include "scenes/TrackMeshes.h"

#include <algorithm>
#include <cmath>

namespace scenes {
namespace {

using engine::Color;
using engine::Vector3;

const Color asphalt{0.24f, 0.24f, 0.26f, 1};
const Color paint{0.93f, 0.93f, 0.88f, 1};
const Color kerbRed{0.80f, 0.12f, 0.10f, 1};
const Color grassLight{0.30f, 0.55f, 0.22f, 1};
const Color grassDark{0.26f, 0.49f, 0.19f, 1};
const Color fieldGreen{0.22f, 0.40f, 0.17f, 1};
const Color concrete{0.78f, 0.78f, 0.76f, 1};
const Color black{0.08f, 0.08f, 0.08f, 1};

constexpr float lineWidth = 0.3f;           // m, the edge lines
constexpr float lineInset = 0.3f;           // m from the road's edge to its line
constexpr float kerbWidth = 1.2f;           // m, outside the road's edge
// Decides both the kerbs in road and the cones in trackside, so cones stand only at bends with
// kerbs. A 50 m radius is 0.02 and counts, a 100 m radius is 0.01 and doesn't.
constexpr float kerbCurvature = 1 / 70.0f;  // 1/m: bends tighter than a 70 m radius get kerbs
// The flat layers are stacked: road and grass at 0, paint and kerbs at 0.01 m, the finish line at
// 0.02 m.
constexpr float paintLift = 0.01f;          // m above the road, so paint never fights with it
const Color coneOrange{0.98f, 0.42f, 0.05f, 1};
constexpr float coneHeight = 0.55f;    // m
constexpr float coneBase = 0.4f;       // m across at the foot
constexpr float coneGap = 2.5f;        // m between the cones of a bend
constexpr float coneClearance = 0.6f;  // m beyond the kerb's outer edge
constexpr float postHeight = 1.1f;     // m
constexpr float postWidth = 0.12f;     // m
constexpr float postInset = 0.8f;      // m in front of the barrier's face

// A square frustum standing at `at` from `low` to `high` metres up, `bottom` to `top` across.
MeshBuilder::Corners frustum(Vector3 at, float low, float high, float bottom, float top) {
    // The bits of i pick the corner: 1 for +x, 2 for the top, 4 for +z, so i = 3 is the top corner
    // at +x, -z. The result goes to the same hexahedron call as boxCorners, so the order has to
    // stay as it is. The sides follow the world axes, whichever way the road runs.
    MeshBuilder::Corners k;
    for (int i = 0; i < 8; ++i) {
        const float half = (i & 2 ? top : bottom) / 2;
        k[static_cast<std::size_t>(i)] =
            at + Vector3{i & 1 ? half : -half, i & 2 ? high : low, i & 4 ? half : -half};
    }
    return k;
}

}  // namespace

TrackMeshes::Frames TrackMeshes::frames(const TrackSpline& centreline) {
    Frames f;
    for (const TrackSpline::Sample& s : centreline.samples()) f.push_back({s.position, s.right});
    return f;
}

void TrackMeshes::groundStrip(const Frames& frames, std::size_t first, std::size_t count,
                              float from, float to, std::vector<Vector3>& vertices,
                              std::vector<std::uint32_t>& indices) {
    const std::size_t n = frames.size();
    // Counts from what the vectors already hold, so a strip can be added behind another.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Runs up to and including first + count, because count pieces need one more row of two
    // vertices: 17 pieces give 36 vertices and 34 triangles.
    for (std::size_t i = first; i <= first + count; ++i) {
        const MeshBuilder::StripFrame& f = frames[i % n];
        vertices.push_back(f.position + f.right * from);
        vertices.push_back(f.position + f.right * to);
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        // a and a + 1 are the `from` and `to` ends of this row, a + 2 and a + 3 those of the next.
        // `from` has to be the smaller offset: swapped, the triangles would face down.
        const std::uint32_t a = base + 2 * k;
        // Anticlockwise seen from above.
        for (std::uint32_t i : {a, a + 1, a + 3, a, a + 3, a + 2}) indices.push_back(i);
    }
}

std::shared_ptr<engine::Mesh> TrackMeshes::road(const TrackSpline& centreline, float width) {
    const Frames f = frames(centreline);
    const float half = width / 2;
    MeshBuilder b;
    b.color = asphalt;
    b.band(f, 0, f.size(), -half, half);
    b.color = paint;
    // On a 14 m road the left line runs from -6.7 to -6.4 m, and the right one mirrors it.
    b.band(f, 0, f.size(), -half + lineInset, -half + lineInset + lineWidth, paintLift);
    b.band(f, 0, f.size(), half - lineInset - lineWidth, half - lineInset, paintLift);
    const auto& samples = centreline.samples();
    for (std::size_t i = 0; i < f.size(); ++i) {
        // Centre dashes every other piece, so the eye can tell the speed.
        if (i % 4 < 2) {
            // Two pieces painted, then two bare: about 6 m of each with samples 3 m apart.
            b.color = paint;
            b.band(f, i, 1, -lineWidth / 2, lineWidth / 2, paintLift);
        }
        if (std::fabs(samples[i].curvature) > kerbCurvature) {
            // The kerbs lie outside the road's edge and are looks only: the ground collider there
            // is the grass one, which starts at that edge.
            b.color = i % 2 ? kerbRed : paint;
            b.band(f, i, 1, -half - kerbWidth, -half, paintLift);
            b.band(f, i, 1, half, half + kerbWidth, paintLift);
        }
    }
    return b.finish("Road");
}

std::shared_ptr<engine::Mesh> TrackMeshes::grass(const TrackSpline& centreline, float width,
                                                 float outer) {
    const Frames f = frames(centreline);
    MeshBuilder b;
    // Stripes of mown grass across the track, a few pieces each.
    for (std::size_t i = 0; i < f.size(); ++i) {
        // Integer division groups the samples by four: 0 to 3 are dark, 4 to 7 light.
        b.color = (i / 4) % 2 ? grassLight : grassDark;
        b.band(f, i, 1, -outer, -width / 2);
        b.band(f, i, 1, width / 2, outer);
    }
    return b.finish("Grass");
}

std::shared_ptr<engine::Mesh> TrackMeshes::field(Vector3 min, Vector3 max) {
    MeshBuilder b;
    b.color = fieldGreen;
    // Flat at min.y; max.y isn't read. The last argument is a point below the face, as it is in
    // finishLine.
    b.quad({min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, min.y, max.z},
           {min.x, min.y, max.z}, {0, min.y - 1, 0});
    return b.finish("Field");
}

std::shared_ptr<engine::Mesh> TrackMeshes::finishLine(const TrackSpline::Sample& at, float width,
                                                      float depth) {
    constexpr int rows = 2;
    // Rounds the number of columns so that the cells are nearly square yet fill the width exactly:
    // 14 m by 2 m gives 14 columns of 1 m, 7.4 m gives 7 of about 1.06 m.
    const int columns = std::max(2, static_cast<int>(std::lround(width / (depth / rows))));
    const float cell = width / static_cast<float>(columns);
    // Twice the height of the paint, to clear the edge lines and the centre dash that it crosses.
    const Vector3 lift{0, 2 * paintLift, 0};
    const Vector3 corner = at.position - at.right * (width / 2) - at.forward * (depth / 2) + lift;
    MeshBuilder b;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            b.color = (r + c) % 2 ? black : paint;
            const Vector3 a = corner + at.right * (cell * static_cast<float>(c)) +
                              at.forward * (depth / rows * static_cast<float>(r));
            const Vector3 across = at.right * cell, along = at.forward * (depth / rows);
            b.quad(a, a + across, a + across + along, a + along,
                   a + (across + along) * 0.5f - Vector3{0, 1, 0});
        }
    }
    return b.finish("Finish Line");
}

std::shared_ptr<engine::Mesh> TrackMeshes::barriers(const std::vector<Block>& blocks) {
    MeshBuilder b;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        // Alternates by block, not by length, so a merged block on a straight has one colour from
        // end to end.
        b.color = i % 2 ? kerbRed : concrete;
        MeshBuilder::Corners k = MeshBuilder::boxCorners(block.size * -0.5f, block.size * 0.5f);
        // The corners are turned about the block's own centre first and moved afterwards; the
        // other way round would swing the block about the origin.
        for (Vector3& p : k) p = block.centre + block.rotation * p;
        b.hexahedron(k);
    }
    return b.finish("Barriers");
}

TrackMeshes::Trackside TrackMeshes::trackside(const TrackSpline& centreline, float width,
                                              float barrierOffset) {
    Trackside places;
    const std::vector<TrackSpline::Sample>& samples = centreline.samples();
    const std::size_t n = samples.size();
    if (n < 3) return places;
    const float half = width / 2;
    // The apex of a tight bend: the sharpest sample of its run, on the side the road turns to.
    for (std::size_t i = 0; i < n; ++i) {
        const float here = std::fabs(samples[i].curvature);
        if (here <= kerbCurvature) continue;
        // Less-than behind but less-or-equal ahead, so of equal neighbours only the last counts:
        // 0.02, 0.03, 0.03, 0.025 gives one apex, at the second 0.03. A bend with two separate
        // peaks gets cones at both.
        if (here < std::fabs(samples[(i + n - 1) % n].curvature) ||
            here <= std::fabs(samples[(i + 1) % n].curvature))
            continue;
        const TrackSpline::Sample& apex = samples[i];
        const float inside = apex.curvature > 0 ? 1.0f : -1.0f;
        const float off = half + kerbWidth + coneClearance;
        for (int k = -1; k <= 1; ++k) {
            // One cone before the apex, one at it and one past it. For an apex near the start of
            // the lap the distance can be negative, so at() has to go round that way too.
            const TrackSpline::Sample at =
                centreline.at(apex.distance + coneGap * static_cast<float>(k));
            places.cones.push_back(at.position + at.right * (inside * off));
        }
    }
    // The default sizes give 13 - 0.8 = 12.2 m. On narrow grass the kerb decides: with 1.5 m of
    // it, 7.7 m would land on the kerb, so the posts move out to 8.2 m.
    const float off = std::max(half + kerbWidth, barrierOffset - postInset);
    // Rounded down, so the stretch from the last post round to the first is at least a full
    // spacing. A lap shorter than one spacing gets no posts.
    const int count = static_cast<int>(centreline.length() / postSpacing);
    for (int k = 0; k < count; ++k) {
        const TrackSpline::Sample at = centreline.at(postSpacing * static_cast<float>(k));
        places.posts.push_back(at.position + at.right * off);
        places.posts.push_back(at.position - at.right * off);
    }
    return places;
}

std::shared_ptr<engine::Mesh> TrackMeshes::tracksideMesh(const Trackside& places) {
    MeshBuilder b;
    for (const Vector3& at : places.cones) {
        // Orange with a white band, on a dark square foot.
        const auto across = [](float y) { return coneBase + (0.08f - coneBase) * y / coneHeight; };
        b.color = black;
        b.hexahedron(frustum(at, 0, 0.04f, coneBase + 0.1f, coneBase + 0.1f));
        // The three parts share one taper: 0.4 m across at the ground, 0.256 m at the band's lower
        // edge, 0.192 m at its upper edge and 0.08 m at the tip. Neighbouring parts use the same
        // width at their seam, which keeps the sides straight.
        const float bandLow = coneHeight * 0.45f, bandHigh = coneHeight * 0.65f;
        b.color = coneOrange;
        b.hexahedron(frustum(at, 0.04f, bandLow, across(0.04f), across(bandLow)));
        b.color = paint;
        b.hexahedron(frustum(at, bandLow, bandHigh, across(bandLow), across(bandHigh)));
        b.color = coneOrange;
        b.hexahedron(frustum(at, bandHigh, coneHeight, across(bandHigh), across(coneHeight)));
    }
    for (const Vector3& at : places.posts) {
        b.color = paint;
        // Pale up to 0.9 m, with red on the last 0.2 m.
        b.hexahedron(frustum(at, 0, postHeight - 0.2f, postWidth, postWidth));
        b.color = kerbRed;
        b.hexahedron(frustum(at, postHeight - 0.2f, postHeight, postWidth, postWidth));
    }
    return b.finish("Trackside");
}

}  // namespace scenes
