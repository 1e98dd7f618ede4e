// The slide test of the rear right wheel and the drift scorer feed.
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

namespace {

// Sideways slip above which the rear wheel counts as sliding.
constexpr float slideSlip = 0.25f;

}  // namespace

Vexa_CarControllerV3::DriftScorer* Vexa_CarControllerV3::driftScorer() const {
    return manager ? scorer_ : nullptr;
}

void Vexa_CarControllerV3::feedDriftScorer() {
    if (DriftScorer* scorer = driftScorer()) scorer->feedFromCar(driftingNow, speed);
}

void Vexa_CarControllerV3::DetectDrift() {
    engine::WheelHit hit;
    // An airborne wheel reports zero slip, so it counts as not sliding.
    RearRightWheelCollider->wheelCollider().getGroundHit(hit);
    const float slip = hit.sidewaysSlip;
    // Uses last step's flag: counter-steering starts from the second sliding step.
    driftAngle = speed > 1 && driftingNow ? slip : 0.0f;

    DriftScorer* scorer = driftScorer();
    if (std::fabs(slip) > slideSlip) {
        driftingNow = true;
        if (scorer) scorer->StartDrfit();
    } else {
        driftingNow = false;
        if (scorer) scorer->StopDrift();
    }
}

}  // namespace game
