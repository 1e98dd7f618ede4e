/*
 * Drives the chase camera against a real simulated car and checks where the rig ends up, its field
 * of view, its orbit, its collision shake and its cycle of views. Each scene creates the registry,
 * then the camera rig, then the car, and runs one frame so that they find each other. Tests act
 * through the camera's public methods, the car's inputs or a raised collision event, let frames
 * pass, and compare positions mostly in the car's own axes. Tables of named cases cover framing,
 * walls, impacts and view changes.
 */
#include "game/vehicle/camera/Vexa_Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/vehicle/camera/Vexa_CameraConfig.h"
#include "game/vehicle/camera/Vexa_CameraRig.h"
#include "game/vehicle/camera/Vexa_CameraView.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/settings/Vexa_SceneManager.h"
#include "tests/game/vehicle/CarFixture.h"

using engine::SceneObject;
using engine::Vector3;
using game::Vexa_Camera;
using game::Vexa_CameraView;
using game::Vexa_CarControllerV3;
using game::Vexa_SceneManager;
using vehicle_test::CarWorld;
using CameraMode = Vexa_Camera::CameraMode;

namespace {

// Drops the height, so distances and angles are measured on the ground plane.
Vector3 horizontal(Vector3 v) {
    return {v.x, 0, v.z};
}

// The registry, the shipped camera rig and one player car at the origin facing +z.
struct ChaseScene {
    // The world is a member and is therefore complete before this body runs; the registry, camera
    // and car all need its runtime.
    explicit ChaseScene(const std::function<void(Vexa_CarControllerV3&)>& author = {}) {
        registry = Vexa_SceneManager::Instance();
        camera = &game::assembleVexaCameraRig({0, 10, -30});
        car = world.addCar(author).car;
        world.runFrames(1);  // the car announces itself at the end of its first frame
    }

    Vector3 rig() const { return camera->transform().position(); }
    // Where the rig is seen from the car, in the car's own axes.
    Vector3 rigFromCar() const {
        // Only the direction is rotated into the car's axes. The car's position is subtracted
        // first, so the result is an offset in metres, with −z meaning behind the car.
        return car->transform().inverseTransformDirection(rig() - car->transform().position());
    }
    // Degrees between the rig's place round the car and a direction in the car's axes.
    float bearingOff(Vector3 carAxesDirection) const {
        // The angle is unsigned, from 0 to 180 degrees, and ignores height: a rig at (0, 2, −6) is
        // 0 degrees off the car's back.
        return Vector3::angle(horizontal(rigFromCar()), horizontal(carAxesDirection));
    }
    float fieldOfView() const { return camera->thisCam->fieldOfView; }
    void addWall(Vector3 centre, Vector3 size, bool trigger = false) {
        world.rt.assemble([&] {
            SceneObject& wall = SceneObject::create("Wall");
            wall.transform().setPosition(centre);
            auto& box = wall.addComponent<engine::BoxCollider>();
            box.setSize(size);
            box.setTrigger(trigger);
        });
    }

    CarWorld world;
    Vexa_SceneManager* registry = nullptr;
    Vexa_Camera* camera = nullptr;
    Vexa_CarControllerV3* car = nullptr;
};

TEST(VexaCamera, AnnouncesItselfAndFollowsTheCarTheRegistryRegisters) {
    ChaseScene scene;
    EXPECT_EQ(scene.registry->activePlayerCamera.tryGet(), scene.camera);
    EXPECT_EQ(scene.camera->playerCar.tryGet(), scene.car);
    EXPECT_EQ(scene.camera->playerRigid.tryGet(), scene.car->rigid.tryGet());
    ASSERT_TRUE(scene.camera->thisCam);
    EXPECT_EQ(scene.camera->thisCam->sceneObject().parent(), &*scene.camera->pivot);

    // Removing the player must clear the camera's target at once, since the next check runs before
    // any frame.
    scene.registry->DeRegisterPlayer();
    EXPECT_FALSE(scene.camera->playerCar);
    const Vector3 left = scene.rig();
    scene.world.runSeconds(0.5);
    EXPECT_EQ(scene.rig(), left);  // without a target it stays put

    // A camera enabled later is pointed at the registered car at once.
    scene.registry->RegisterPlayer(*scene.car);
    Vexa_Camera& second = game::assembleVexaCameraRig({}, {}, "Second Camera");
    EXPECT_EQ(scene.registry->activePlayerCamera.tryGet(), &second);
    EXPECT_EQ(second.playerCar.tryGet(), scene.car);
}

// The reverse of the scene's creation order: the camera exists first, so the registry has to pick
// it up when it is created.
TEST(VexaCamera, ARegistryCreatedAfterTheCameraStillFindsIt) {
    CarWorld world;
    Vexa_Camera& camera = game::assembleVexaCameraRig();
    Vexa_SceneManager* registry = Vexa_SceneManager::Instance();
    EXPECT_EQ(registry->activePlayerCamera.tryGet(), &camera);
}

TEST(VexaCamera, ToggleCameraHidesAndShowsTheCameraChild) {
    ChaseScene scene;
    // The lens is a child object, fetched while it is active. Hiding switches off this child and
    // not the rig, so the rig can still show it again.
    SceneObject& lens = scene.camera->thisCam->sceneObject();
    scene.camera->ToggleCamera(false);
    scene.world.runFrames(1);
    EXPECT_FALSE(lens.activeSelf());
    scene.camera->ToggleCamera(true);
    scene.world.runFrames(1);
    EXPECT_TRUE(lens.activeSelf());
}

// One car setup and the framing expected of it. Without a config, distance and height are only the
// expected defaults; with one, they are also written to the car's config.
struct FramingCase {
    const char* name;
    bool withConfig;
    float distance;  // m the rig should sit behind at standstill
    float height;    // m above
};

void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class VexaCameraFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(VexaCameraFraming, AtStandstillFullDistanceAndHeightFromAHundredKmhThreeQuarters) {
    const FramingCase& c = GetParam();
    ChaseScene scene([&](Vexa_CarControllerV3& car) {
        // Returning early leaves the car with no config component, which is how the default
        // framing gets tested.
        if (!c.withConfig) return;
        auto& config = car.sceneObject().addComponent<game::Vexa_CameraConfig>();
        config.distance = c.distance;
        config.height = c.height;
    });
    scene.world.runSeconds(3);
    // The standstill figures mean nothing if the car has crept off, so the test stops here in that
    // case.
    ASSERT_LT(scene.car->speed, 0.5f);
    EXPECT_NEAR(horizontal(scene.rigFromCar()).magnitude(), c.distance, 0.02f);
    EXPECT_NEAR(scene.rig().y - scene.car->transform().position().y, c.height, 0.02f);
    EXPECT_LT(scene.bearingOff(Vector3::back()), 1.0f);
    // The field of view settles at the standstill value plus the resting shake term.
    EXPECT_NEAR(scene.fieldOfView(), scene.camera->TPSMinimumFOV + 5, 0.1f);

    scene.car->gasInput = 1;
    // 3.6 converts m/s to km/h. The target of 105 lies a little past 100, the speed by which the
    // rig should have closed in to three quarters: 6 m becomes 4.5 m, and 8 m becomes 6 m.
    ASSERT_TRUE(scene.world.runUntil(
        [&] { return scene.car->rigid->velocity().magnitude() * 3.6f >= 105; }, 30));
    EXPECT_NEAR(horizontal(scene.rigFromCar()).magnitude(), 0.75f * c.distance, 0.05f);
    EXPECT_NEAR(scene.rig().y - scene.car->transform().position().y, 0.75f * c.height, 0.05f);
    // The field of view grows with the camera's own speed reading: at 105 km/h the share is 0.7,
    // which gives 50 + 14 + 5 = 69 degrees.
    const float speedShare = scene.camera->playerSpeed / 150;
    EXPECT_NEAR(scene.fieldOfView(), 50 + 20 * speedShare + 5, 1.5f);
    // The expectation above uses the camera's own speed, so a reading stuck at zero would satisfy
    // it with 55 degrees. This bound rules that out.
    EXPECT_GT(scene.fieldOfView(), 62);
}

INSTANTIATE_TEST_SUITE_P(Cars, VexaCameraFraming,
                         ::testing::Values(FramingCase{"Default", false, 6, 2},
                                           FramingCase{"CameraConfig", true, 8, 3}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(VexaCamera, ReversingSwingsTheViewToTheFrontAndClearsTheOrbit) {
    ChaseScene scene;
    scene.world.runSeconds(1.5);
    // The orbit is made non-zero first, so that the zeros checked after the change of direction
    // prove a reset.
    scene.camera->OnDrag({40, -20});
    EXPECT_FLOAT_EQ(scene.camera->orbitX, 6);  // 40 × 7.5 × 0.02
    EXPECT_FLOAT_EQ(scene.camera->orbitY, 2);  // −20 × 5 × −0.02
    scene.car->brakeInput = 1;                 // held at standstill: reverse engages
    ASSERT_TRUE(scene.world.runUntil([&] { return scene.car->direction == -1; }, 2));
    // Read in the same frame in which the car's direction turned to −1, so the camera must not lag
    // behind it.
    EXPECT_EQ(scene.camera->direction, -1);
    EXPECT_EQ(scene.camera->orbitX, 0);
    EXPECT_EQ(scene.camera->orbitY, 0);
    scene.world.runSeconds(2);
    // Confirms that the car is really rolling backwards, at more than 1 m/s along its own −z,
    // before the view is judged.
    EXPECT_LT(scene.car->transform().inverseTransformDirection(scene.car->rigid->velocity()).z, -1);
    EXPECT_LT(scene.bearingOff(Vector3::forward()), 5.0f);
}

TEST(VexaCamera, ADragOrbitsTheViewAndTwoSecondsOfDrivingBringItBackBehind) {
    ChaseScene scene;
    scene.world.runSeconds(1.5);
    scene.camera->OnDrag({600, 0});  // 90 degrees round
    // This drag is worth −2000 × 5 × −0.02 = 200 degrees and the later opposite one −200, so each
    // is meant to end on a limit.
    scene.camera->OnDrag({0, -2000});
    scene.world.runSeconds(2);
    // Two seconds at standstill leave the sideways orbit untouched; the automatic return belongs
    // to driving.
    EXPECT_FLOAT_EQ(scene.camera->orbitX, 90);
    EXPECT_FLOAT_EQ(scene.camera->orbitY, scene.camera->maxOrbitY);
    scene.camera->OnDrag({0, 2000});  // down past the bottom limit
    scene.world.runSeconds(2);
    EXPECT_FLOAT_EQ(scene.camera->orbitY, scene.camera->minOrbitY);
    // A positive quarter turn of orbit moves the rig round to the car's left side, so the camera
    // looks towards the car's right.
    EXPECT_LT(scene.bearingOff(Vector3::left()), 3.0f);  // looking right, from the car's left

    scene.car->gasInput = 1;
    ASSERT_TRUE(scene.world.runUntil([&] { return scene.camera->playerSpeed > 10; }, 5));
    // The clock starts in the first frame with the camera's speed reading above 10, and the reset
    // is expected 2 s later, give or take three frames.
    const double fast = scene.world.rt.time();
    ASSERT_TRUE(scene.world.runUntil([&] { return scene.camera->orbitX == 0; }, 3));
    EXPECT_NEAR(scene.world.rt.time() - fast, 2.0, 0.05);
    EXPECT_EQ(scene.camera->orbitY, 0);
    // The orbit reaches zero before the rig has moved, so the view gets more time to swing round
    // behind.
    scene.world.runSeconds(1.5);
    EXPECT_LT(scene.bearingOff(Vector3::back()), 5.0f);
}

// Whether the wall is a trigger volume, and whether the camera should be pulled in front of it.
struct OcclusionCase {
    const char* name;
    bool trigger;
    bool pulledIn;
};

void PrintTo(const OcclusionCase& c, std::ostream* os) {
    *os << c.name;
}

class VexaCameraOcclusion : public ::testing::TestWithParam<OcclusionCase> {};

TEST_P(VexaCameraOcclusion, AWallBetweenCarAndCameraPullsItInFront) {
    ChaseScene scene;
    // Its face towards the car stands 2.75 m behind the car's origin.
    scene.addWall({0, 1.5f, -3}, {10, 3, 0.5f}, GetParam().trigger);
    scene.world.runSeconds(2);
    if (GetParam().pulledIn) {
        // The rig keeps 0.2 m off the wall's near face: −2.75 + 0.2 = −2.55, instead of the usual
        // 6 m behind.
        EXPECT_NEAR(scene.rig().z, -2.75f + 0.2f, 1e-3f);
        // 0.2 off the wall along its normal from where the line from the car to where the rig
        // would be meets the wall.
        const Vector3 from = scene.car->transform().position();
        const Vector3 along = (scene.camera->targetPosition - from).normalized();
        // Takes the 0.2 m back off to get the point on the wall, relative to the car.
        const Vector3 onWall = scene.rig() - Vector3{0, 0, 0.2f} - from;
        // Subtracting the part that lies along the line leaves the point's distance from that
        // line, which must be almost nothing.
        EXPECT_LT((onWall - along * Vector3::dot(onWall, along)).magnitude(), 1e-3f);
    } else {
        // A trigger volume does not block the view, so the default distance of 6 m is kept.
        EXPECT_NEAR(scene.rigFromCar().z, -6, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, VexaCameraOcclusion,
                         ::testing::Values(OcclusionCase{"Solid", false, true},
                                           OcclusionCase{"Trigger", true, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// An impact given in the rig's axes, so each row reads as seen from the camera wherever the rig
// has settled.
struct ShakeCase {
    const char* name;
    Vector3 relativeVelocity;  // in the rig's axes
    Vector3 normal;            // in the rig's axes
    bool shakes;
};

void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.name;
}

class VexaCameraShake : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(VexaCameraShake, OnlyAnImpactOfFiveAlongTheContactNormalShakes) {
    const ShakeCase& c = GetParam();
    ChaseScene scene;
    // Lets the rig and field of view settle, so that later changes come from the impact alone.
    scene.world.runSeconds(2);
    Vexa_Camera& camera = *scene.camera;
    const engine::Transform& rig = camera.transform();
    engine::Collision hit;
    // The event carries world directions, hence the turn from the rig's axes.
    hit.relativeVelocity = rig.transformDirection(c.relativeVelocity);
    hit.contacts.push_back({scene.car->transform().position(), rig.transformDirection(c.normal)});
    // Both values are taken before the event: a shaking hit lowers the target from the current
    // field of view, and a harmless one must leave the old target as it was.
    const float fieldOfView = scene.fieldOfView();
    const float fieldOfViewTarget = camera.targetFieldOfView;
    // The event is raised by hand and no frame runs before the checks, so they see the camera's
    // direct response with no decay.
    Vexa_CarControllerV3::OnVexaPlayerCollision.raise(scene.car, hit);
    if (!c.shakes) {
        EXPECT_EQ(camera.index, 0);
        EXPECT_EQ(camera.collisionPos, Vector3::zero());
        EXPECT_EQ(camera.targetFieldOfView, fieldOfViewTarget);
        return;
    }
    const Vector3 v = c.relativeVelocity;
    EXPECT_FLOAT_EQ(camera.index, 10);  // capped
    // The push is opposite to the relative velocity and a sixth of its size: (0, 0, −8) gives (0,
    // 0, 1.33), and (12, 0, 0) gives (−2, 0, 0).
    EXPECT_NEAR((camera.collisionPos - (-v / 30 * 5)).magnitude(), 0, 1e-4f);
    // The target narrows by the impact speed, limited to 15: 8 degrees for the head-on row and 12
    // for the side one.
    EXPECT_FLOAT_EQ(camera.targetFieldOfView,
                    fieldOfView - std::min(c.relativeVelocity.magnitude(), 15.0f));
    // The pivot kicks and settles back.
    scene.world.runFrames(3);
    EXPECT_GT(camera.pivot->transform().localPosition().magnitude(), 0.1f);
    scene.world.runSeconds(3);
    EXPECT_LT(camera.pivot->transform().localPosition().magnitude(), 1e-3f);
    EXPECT_LE(camera.index, 0);
}

// The threshold of 5 applies to the speed along the normal: 8 and 12 pass, while 4.9 and 3.4 do
// not. The landing has 10 along its normal and still must not shake the view.
INSTANTIATE_TEST_SUITE_P(Impacts, VexaCameraShake,
                         ::testing::Values(ShakeCase{"HeadOn", {0, 0, -8}, {0, 0, 1}, true},
                                           ShakeCase{"FromTheSide", {12, 0, 0}, {-1, 0, 0}, true},
                                           ShakeCase{"SlowHeadOn", {0, 0, -4.9f}, {0, 0, 1}, false},
                                           // 10 m/s, but only 10 × cos 70° = 3.4 along the normal.
                                           ShakeCase{"Glancing",
                                                     {10 * std::sin(70 * engine::math::deg2Rad), 0,
                                                      -10 * std::cos(70 * engine::math::deg2Rad)},
                                                     {0, 0, 1},
                                                     false},
                                           // A landing: the contact normal is the rig's up.
                                           ShakeCase{"Landing", {0, -10, 0}, {0, 1, 0}, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Repeats the impact with a real crash, once with the camera shown and once hidden.
TEST(VexaCamera, DrivingIntoAWallShakesOnlyTheChaseViewThatIsShown) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        ChaseScene scene;
        // The wall is 1 m thick, so its near face stands at z = 24.
        scene.addWall({0, 1, 25}, {10, 2, 1});
        scene.camera->ToggleCamera(shown);
        float largestShake = 0;
        // The shake dies away again, so its peak is recorded in every physics step instead of
        // being read at the end.
        scene.world.addProbe([&] { largestShake = std::max(largestShake, scene.camera->index); });
        scene.car->gasInput = 1;
        scene.world.runSeconds(6);
        ASSERT_LT(scene.car->transform().position().z, 24);  // stopped by the wall
        if (shown) {
            // The same drive produces a shake here, which shows that the car does hit the wall and
            // gives the hidden run's zero its meaning.
            EXPECT_GT(largestShake, 1);
        } else {
            EXPECT_EQ(largestShake, 0);
        }
    }
}

// Which views are allowed and present, and the mode expected after each change. There is no flag
// for the presence of a fixed view because the test creates one for every row.
struct CycleCase {
    const char* name;
    bool hoodAllowed, hoodPresent, topAllowed, fixedAllowed, cinematicPresent;
    std::vector<CameraMode> modes;  // after each ChangeCamera()
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class VexaCameraCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(VexaCameraCycle, ChangeCameraSkipsViewsNotAllowedOrPresent) {
    const CycleCase& c = GetParam();
    ChaseScene scene([&](Vexa_CarControllerV3& car) {
        // The hood view must be a child of the car, so it is added while the car is being
        // assembled.
        if (!c.hoodPresent) return;
        SceneObject& hood = SceneObject::create("Hood Camera");
        hood.transform().setParent(&car.transform(), false);
        hood.transform().setLocalPosition({0, 1, 0.5f});
        hood.addComponent<Vexa_CameraView>().kind = Vexa_CameraView::Kind::Hood;
    });
    scene.world.rt.assemble([] {
        SceneObject& fixed = SceneObject::create("Fixed Camera");
        fixed.transform().setPosition({20, 5, 0});
        fixed.addComponent<Vexa_CameraView>().kind = Vexa_CameraView::Kind::Fixed;
    });
    if (c.cinematicPresent) {
        scene.world.rt.assemble([] {
            SceneObject& cinematic = SceneObject::create("Cinematic Camera");
            cinematic.addComponent<Vexa_CameraView>().kind = Vexa_CameraView::Kind::Cinematic;
        });
    }
    Vexa_Camera& camera = *scene.camera;
    // The views made above did not exist when the car was first targeted, so the target is set
    // again to have them found.
    camera.SetTarget(scene.car->sceneObject());  // picks up the views
    camera.useHoodCameraMode = c.hoodAllowed;
    camera.useTopCameraMode = c.topAllowed;
    camera.useFixedCameraMode = c.fixedAllowed;
    scene.world.runSeconds(1);
    for (std::size_t i = 0; i < c.modes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i + 1));
        // Worth 100 × 7.5 × 0.02 = 15 degrees, so that the zero checked after the change shows a
        // reset.
        camera.OnDrag({100, 0});
        camera.ChangeCamera();
        // The mode must change within the call itself; the frame that follows is for the rig's
        // position and orbit.
        EXPECT_EQ(camera.cameraMode, c.modes[i]);
        scene.world.runFrames(1);
        if (c.modes[i] != CameraMode::TPS) {
            EXPECT_EQ(camera.orbitX, 0);  // the view was reset
        }
        if (c.modes[i] == CameraMode::FIXED) {
            EXPECT_EQ(scene.rig(), Vector3(20, 5, 0));
            // The fixed view stays at its own place and turns to the car: a dot product above
            // 0.999 means within about 2.6 degrees.
            EXPECT_GT(Vector3::dot(camera.transform().forward(),
                                   (scene.car->transform().position() - scene.rig()).normalized()),
                      0.999f);
        }
    }
}

// Each list starts from the chase view and wraps round to it. With hood and top enabled it goes
// hood, top, chase, hood; with nothing usable, every change lands on the chase view again. In the
// last row a cinematic view exists but is passed over, so fixed and chase alternate.
INSTANTIATE_TEST_SUITE_P(
    Views, VexaCameraCycle,
    ::testing::Values(CycleCase{"ShippedContent",
                                false,
                                false,
                                false,
                                false,
                                false,
                                {CameraMode::TPS, CameraMode::TPS, CameraMode::TPS}},
                      CycleCase{"HoodAllowedButAbsent",
                                true,
                                false,
                                false,
                                false,
                                false,
                                {CameraMode::TPS, CameraMode::TPS}},
                      CycleCase{
                          "HoodAndTop",
                          true,
                          true,
                          true,
                          false,
                          false,
                          {CameraMode::FPS, CameraMode::TOP, CameraMode::TPS, CameraMode::FPS}},
                      CycleCase{"FixedButCinematicNotAllowed",
                                false,
                                false,
                                false,
                                true,
                                true,
                                {CameraMode::FIXED, CameraMode::TPS, CameraMode::FIXED}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(VexaCamera, TheChangeCameraKeyStepsTheCycle) {
    ChaseScene scene;
    // Without a second view a key press would lead from chase back to chase, and nothing could be
    // seen to change.
    scene.camera->useTopCameraMode = true;
    engine::InputState& input = scene.world.rt.service<engine::InputState>();
    input.pressKey('c');
    scene.world.runFrames(1);
    EXPECT_EQ(scene.camera->cameraMode, CameraMode::TOP);
    input.releaseKey('c');
    scene.world.runFrames(1);
    // One press is one step: a second step after the release would have gone back to the chase
    // view.
    EXPECT_EQ(scene.camera->cameraMode, CameraMode::TOP);
}

}  // namespace
