/*
 * Defines the reset that the test main's listener runs before each test and after the last one,
 * for programs that use the game and scene libraries. It resets loaded resources and static
 * instances, and sets flags and selections to fixed values. A new static that tests can change
 * needs a line here, or its value carries over into the next test in the same process.
 */
#include "engine/content/ContentPaths.h"
#include "engine/core/DebugDraw.h"
#include "game/ads/AdCallBacks.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/Vexa_CameraOrbit.h"
#include "game/level/GameManager.h"
#include "game/level/Tutorial.h"
#include "game/progress/SelectedLevel.h"
#include "game/vehicle/controls/SteeringCalibration.h"
#include "game/vehicle/settings/Vexa_Settings.h"
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "scenes/CarMaterials.h"
#include "scenes/StartScene.h"
#include "tests/support/SharedState.h"

namespace tests {

void resetSharedState() {
    engine::resetContentDirectory();
    game::Vexa_Settings::resetInstance();
    game::Vexa_GroundMaterials::resetInstance();
    game::Vexa_ChangableWheels::resetInstance();
    scenes::CarMaterials::reset();
    engine::DebugDraw::setEnabled(false);
    // A sink set by one test must not receive drawing from the next.
    engine::DebugDraw::setSink(nullptr);
    game::GameManager::carWrongWay = false;
    game::GameManager::instance.reset();
    game::Tutorial::instance.reset();
    game::selectedLevel = 0;
    game::watchBestRun = false;
    game::Vexa_CameraOrbit::isDrag = false;
    game::Vexa_CameraOrbit::isMousePressed = false;
    game::AdsController::_instance.reset();
    game::AdsManager::_instance.reset();
    game::AdCallBacks::GlobalRefrence.reset();
    scenes::setFirstRunQualityLevel(0);
    game::SteeringCalibration::changed.clear();
    game::SteeringCalibration::forgetWarnings();
}

}  // namespace tests
