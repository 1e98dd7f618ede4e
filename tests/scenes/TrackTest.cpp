// The shipped tracks as built, and track files refused with where and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "scenes/Track.h"
#include "scenes/TrackMeshes.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::RaycastHit;
using engine::Vector3;
namespace Physics = engine::Physics;

// The parameter is the level number. The runtime is a member, so it exists before build() is
// called in a test body and outlives the Track that the body holds. Each test gets its own fixture
// and with it an empty runtime.
class ShippedTrack : public ::testing::TestWithParam<int> {
protected:
    scenes::Track build() {
        return scenes::assembleTrack(
            engine::contentPath("tracks/level" + std::to_string(GetParam()) + ".json"));
    }
    engine::Runtime rt;
};

// Names the instances by level, so that number 3 shows up as "Level3" in the test's name.
std::string levelName(const ::testing::TestParamInfo<int>& level) {
    return "Level" + std::to_string(level.param);
}

// Across the road at every sample: asphalt tagged "Road", then grass tagged "Grass" on both
// sides, then a barrier face where the grass ends.
TEST_P(ShippedTrack, RoadGrassAndBarriersRunRoundTheWholeLap) {
    const scenes::Track track = build();
    rt.runFrames(1);
    const scenes::TrackDescription& d = track.description;
    const float half = d.roadWidth / 2;
    for (const scenes::TrackSpline::Sample& s : d.centreline.samples()) {
        SCOPED_TRACE("at " + std::to_string(s.distance) + " m");
        for (float side : {-1.0f, 1.0f}) {
            RaycastHit hit;
            // Half a metre inside the edge of the asphalt: on a 14 m road that is 6.5 m from the
            // centreline.
            const Vector3 onRoad = s.position + s.right * (side * (half - 0.5f));
            ASSERT_TRUE(Physics::raycast(onRoad + Vector3{0, 2, 0}, Vector3::down(), hit, 5));
            EXPECT_TRUE(hit.sceneObject()->compareTag(scenes::roadTag));
            EXPECT_EQ(hit.collider->material()->name, "asphalt");
            EXPECT_NEAR(hit.point.y, 0, 1e-3f);

            // The middle of the grass strip: with a 14 m road and 6 m of grass, 7 + 3 = 10 m from
            // the centreline.
            const Vector3 onGrass = s.position + s.right * (side * (half + d.grassWidth / 2));
            ASSERT_TRUE(Physics::raycast(onGrass + Vector3{0, 2, 0}, Vector3::down(), hit, 5));
            EXPECT_TRUE(hit.sceneObject()->compareTag(scenes::grassTag));
            EXPECT_EQ(hit.collider->material()->name, "grass");

            const Vector3 across = s.right * side;
            // A level ray from the centreline, 0.6 m up. Its first hit must be the wall, so this
            // also shows that no other collider stands between the road and the barrier.
            ASSERT_TRUE(Physics::raycast(s.position + Vector3{0, 0.6f, 0}, across, hit, 40));
            EXPECT_TRUE(hit.sceneObject()->compareTag(scenes::wallTag));
            EXPECT_NEAR(hit.distance, d.barrierOffset(), 0.3f);
        }
    }
}

TEST_P(ShippedTrack, WaypointsFollowTheCentrelineFacingTheDrivingDirection) {
    const scenes::Track track = build();
    const scenes::TrackDescription& d = track.description;
    // The same lower limit that the loader is expected to enforce; see the case below that sets 6
    // on a 14 m road.
    EXPECT_GE(d.nextNodeDistance, d.roadWidth / 2);
    ASSERT_GE(track.waypoints.size(), 8u);
    EXPECT_EQ(track.path->name(), "AIPath");
    // The lap is divided evenly among the waypoints, so the real spacing can differ from the one
    // the description asks for; up to a tenth more is accepted.
    const float spacing = d.centreline.length() / static_cast<float>(track.waypoints.size());
    EXPECT_LE(spacing, d.waypointSpacing * 1.1f);
    for (std::size_t i = 0; i < track.waypoints.size(); ++i) {
        const engine::Transform& node = track.waypoints[i]->transform();
        EXPECT_EQ(track.waypoints[i]->name(), std::to_string(i + 1));
        // Waypoint i lies i + 1 spacings past the start, which matches its name counting from 1.
        // For the last one this adds a whole lap, and at() wraps round to the start again.
        const scenes::TrackSpline::Sample on =
            d.centreline.at(d.startDistance + spacing * static_cast<float>(i + 1));
        EXPECT_LT(Vector3::distance(node.position(), on.position), 0.05f) << i;
        EXPECT_GT(Vector3::dot(node.forward(), on.forward), 0.999f) << i;
    }
    // The last one is the start, facing away from the finish line.
    EXPECT_LT(
        Vector3::distance(track.waypoints.back()->transform().position(), track.startPosition),
        0.05f);
    const engine::Transform& finish = track.finishLine->transform();
    // The dot product is how many metres the start lies beyond the line in its forward direction;
    // a start short of the line would give a negative number.
    EXPECT_GT(Vector3::dot(track.startPosition - finish.position(), finish.forward()),
              scenes::TrackDescription::startClearance - 0.1f);
}

TEST_P(ShippedTrack, FinishAndCheckpointsAreTriggersAcrossTheRoadInLapOrder) {
    const scenes::Track track = build();
    const scenes::TrackDescription& d = track.description;
    EXPECT_GE(d.TotalLaps, 2);
    EXPECT_LE(d.TotalLaps, 3);
    EXPECT_GT(d.LevelTime, 0);
    auto* finish = track.finishLine->getComponent<engine::BoxCollider>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->isTrigger());
    // At least as wide as the road, so that a car on the asphalt cannot pass beside the trigger.
    EXPECT_GE(finish->size().x, d.roadWidth);
    ASSERT_EQ(track.checkpoints.size(), d.checkpoints.size());
    // Starting from 0 with a strict comparison means the first checkpoint must also lie beyond the
    // beginning of the lap, and no two may share a nearest sample.
    float last = 0;
    for (const auto& checkpoint : track.checkpoints) {
        EXPECT_TRUE(checkpoint->getComponent<engine::BoxCollider>()->isTrigger());
        // Where along the lap: the nearest sample.
        float along = 0, nearest = 1e9f;
        for (const auto& s : d.centreline.samples()) {
            // The checkpoint's centre is 2 m above the road, so that height is taken off before
            // measuring to the centreline.
            const float gap = Vector3::distance(
                s.position, checkpoint->transform().position() - Vector3{0, 2, 0});
            if (gap < nearest) {
                nearest = gap;
                along = s.distance;
            }
        }
        EXPECT_GT(along, last);
        last = along;
    }
}

// Cones and marker posts stand on the grass: clear of the road and its kerbs (they have no
// colliders, so a car must never seem to drive through one on the road) and short of the
// barrier.
TEST_P(ShippedTrack, TracksideObjectsStandOnTheGrassBetweenRoadAndBarrier) {
    const scenes::Track track = build();
    const scenes::TrackDescription& d = track.description;
    const scenes::TrackSpline& line = d.centreline;
    // The placement is computed again from the same description, since the built scene holds the
    // objects as one mesh without separate positions to check. The end of the test looks only at
    // whether that mesh has vertices.
    const auto places = scenes::TrackMeshes::trackside(line, d.roadWidth, d.barrierOffset());
    // One post on each side for every full spacing; the cast drops the fraction left at the end of
    // the lap.
    EXPECT_GE(places.posts.size(),
              2 * static_cast<std::size_t>(line.length() / scenes::TrackMeshes::postSpacing));
    // Searches the samples of the whole lap, not just those near where the object was placed, so a
    // post that lands on another stretch of road is caught too.
    const auto nearest = [&](Vector3 p) {
        float distance = 1e9f;
        for (const auto& s : line.samples())
            distance = std::min(distance, (s.position - p).magnitude());
        return distance;
    };
    for (const auto* group : {&places.cones, &places.posts}) {
        for (const Vector3& p : *group) {
            SCOPED_TRACE("at " + std::to_string(p.x) + ", " + std::to_string(p.z));
            const float off = nearest(p);
            // The metre added to half the road's width leaves room for the kerb.
            EXPECT_GT(off, d.roadWidth / 2 + 1) << "clear of the road and its kerb";
            EXPECT_LT(off, d.barrierOffset() - 0.3f) << "short of the barrier";
        }
    }
    const engine::SceneObject* trackside = rt.find("Trackside");
    ASSERT_NE(trackside, nullptr);
    EXPECT_FALSE(trackside->getComponent<engine::MeshFilter>()->mesh()->vertices().empty());
}

// The end of Range is exclusive: this runs levels 1 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedTrack, ::testing::Range(1, 8), levelName);

// One way to spoil a valid track file: a single member is replaced or added, and the error must
// point at the refused value.
struct BadTrack {
    const char* why;
    const char* key;       // the member the case sets (or adds)
    const char* value;     // its JSON text
    const char* pointer;   // of the refused value
    const char* expected;  // part of what was expected
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// the raw bytes of the struct.
void PrintTo(const BadTrack& c, std::ostream* os) {
    *os << c.why;
}

// A valid rounded square of about 200 m, with one member set by the case.
std::string trackText(const BadTrack& c) {
    std::map<std::string, std::string> members = {
        {"centreline",
         "[[0, 0], [0, 100], [20, 150], [100, 170], [180, 150], [200, 100], [200, 0], "
         "[180, -50], [100, -70], [20, -50]]"},
        {"roadWidth", "14"},
        {"grassWidth", "6"},
        {"nextNodeDistance", "8"},
        {"startDistance", "10"},
        {"LevelTime", "90"},
        {"TotalLaps", "2"}};
    // Replaces the member if the key exists and adds it otherwise. The misspelt "levelTime"
    // therefore stands beside a valid "LevelTime", and the only thing wrong is the unknown key.
    members[c.key] = c.value;
    std::string text = "{";
    // The text is longer than its opening brace once a member has been written, so every member
    // but the first gets a comma in front.
    for (const auto& [key, value] : members)
        text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + value;
    return text + "}";
}

class BadTrackFile : public ::testing::TestWithParam<BadTrack> {};

TEST_P(BadTrackFile, IsRefusedWithWhereAndWhatAndBuildsNothing) {
    const BadTrack& c = GetParam();
    test::TempDirectory dir;
    const auto file = dir.path() / "bad.json";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the track is loaded.
    std::ofstream(file) << trackText(c);
    engine::Runtime rt;
    try {
        scenes::assembleTrack(file);
        FAIL() << c.why << ": accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), file.string());
        EXPECT_EQ(e.pointer(), c.pointer) << c.why << ": " << e.what();
        // Only a part of the expectation is compared, so the rest of the wording may change
        // without breaking the case.
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.why << ": " << e.what();
    }
    // A refused file must leave no half-built track behind in the runtime.
    EXPECT_TRUE(rt.objects().empty());
}

// The limits follow from the base file: its 14 m road makes the smallest next-node distance 7.0 m,
// so 6 is refused. The points 100 and 100.5 are half a metre apart where 1 m is needed, and the
// four 6000 m sides add up to the 24000.0 m reported. Pointers index from 0, so "/centreline/1" is
// the second point.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTrackFile,
    ::testing::Values(
        BadTrack{"a misspelt key", "levelTime", "90", "/levelTime", "no such member"},
        BadTrack{"three points", "centreline", "[[0, 0], [0, 100], [100, 50]]", "/centreline",
                 "at least 4"},
        BadTrack{"a point of three numbers", "centreline",
                 "[[0, 0], [0, 100, 3], [100, 100], [100, 0]]", "/centreline/1",
                 "an array of 2 elements"},
        BadTrack{"two points on top of each other", "centreline",
                 "[[0, 0], [0, 100], [0, 100.5], [100, 100], [100, 0]]", "/centreline/2",
                 "at least 1 m from the one before"},
        BadTrack{"a corner too tight for the inner barrier", "centreline",
                 "[[0, 0], [0, 100], [10, 110], [100, 110], [100, 0]]", "/centreline/1",
                 "a bend of radius at least 14.0 m"},
        BadTrack{"a stretch that comes back too close to another", "centreline",
                 "[[0, 0], [0, 100], [0, 200], [20, 260], [60, 280], [100, 260], [110, 220], "
                 "[60, 170], [22, 130], [22, 70], [60, 30], [110, -20], [100, -60], [60, -80], "
                 "[20, -60]]",
                 "/centreline/0", "the track to keep 29.0 m"},
        BadTrack{"next-node distance under half the road", "nextNodeDistance", "6",
                 "/nextNodeDistance", "at least half the road width (7.0 m)"},
        BadTrack{"the start on the finish line", "startDistance", "2", "/startDistance", "from 6"},
        BadTrack{"checkpoints out of order", "checkpoints", "[0.5, 0.25]", "/checkpoints/1",
                 "after the checkpoint before"},
        BadTrack{"no laps", "TotalLaps", "0", "/TotalLaps", "from 1 to 20"},
        // Found by fuzzing: a point 444 km out asked for 3 GB of samples.
        BadTrack{"a point far out", "centreline",
                 "[[444444440.0, 0], [0, 100], [100, 100], [100, 0]]", "/centreline/0/0",
                 "from -10000 to 10000"},
        BadTrack{"a lap too long", "centreline", "[[0, 0], [0, 6000], [6000, 6000], [6000, 0]]",
                 "/centreline", "a lap of at most 20000.0 m through its points, found 24000.0 m"}));

}  // namespace
