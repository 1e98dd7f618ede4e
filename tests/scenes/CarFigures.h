#pragma once
// Figures of a car measured from the physics, each in a fresh runtime: a full-throttle run on a
// long straight, a steady part-lock turn, and the grip a steering sweep finds before the rear
// lets go. The garage's property panels show such figures, so the car files carry them and the
// roster test compares the two.
#include <limits>
#include <string>

namespace test {

struct StraightFigures {
    double to80 = std::numeric_limits<double>::infinity();   // s from rest to 80 km/h
    double to100 = std::numeric_limits<double>::infinity();  // s from rest to 100 km/h
    float topSpeed = 0;                                      // km/h, the most in the run
    float sidewaysAt80 = 0;                                  // m off the start line at 80 km/h
};

// Full throttle from rest for `seconds` on a flat straight, the car given by its content path.
StraightFigures driveStraight(const std::string& carFile, double seconds = 40);

struct CorneringFigures {
    float speed = 0;       // km/h, mean over the judged part of the turn
    float bodyAngle = 0;   // degrees, the most body slip in the settled turn
    float rearSlip = 0;    // the most rear right |sideways slip| in the settled turn
    bool drifted = false;  // the car signalled a drift in the settled turn
};

// A steady turn on `steer` (0..1 to the right) at `speed` km/h, held by the throttle alone.
CorneringFigures cornerSteadily(const std::string& carFile, float speed = 60, float steer = 0.25f);

// The most lateral acceleration (g, averaged over half a second) the car holds at 60 km/h while
// the steering sweeps slowly to full lock, before the rear first slides (|slip| > 0.25).
float cornerGrip(const std::string& carFile);

}  // namespace test
