#pragma once

namespace engine {

// How a force or torque changes a body's motion over one physics step h.
enum class ForceMode {
    Force,           // N (N·m): Δv = F h / m, inertia counts
    Acceleration,    // m/s² (rad/s²): Δv = a h, mass and inertia ignored
    Impulse,         // N·s (N·m·s): Δv = J / m, inertia counts
    VelocityChange,  // m/s (rad/s): Δv added as given, mass and inertia ignored
};

}  // namespace engine
