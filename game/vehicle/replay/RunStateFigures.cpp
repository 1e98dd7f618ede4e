/*
 * Reads a car's pose, motion and wheels into a list of named numbers, then reduces that list to a
 * hash or prints it. The list keeps the values as given; hash and table both round them through
 * quantised, so two cars with the same hash input also print the same numbers.
 */
#include "game/vehicle/replay/RunStateFigures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/car/Vexa_CarControllerV3.h"
#include "game/vehicle/wheels/Vexa_WheelCollider.h"

namespace game {

// The car's body and all four wheel colliders must be set. The order of the adds is part of the
// hash, so moving or inserting a figure changes the hash of every car.
RunStateFigures RunStateFigures::ofCar(const Vexa_CarControllerV3& car) {
    RunStateFigures f;
    f.add("body.position", car.transform().position());
    f.add("body.rotation", car.transform().rotation());
    f.add("body.velocity", car.rigid->velocity());
    f.add("body.angularVelocity", car.rigid->angularVelocity());
    const std::pair<const char*, const engine::Ref<Vexa_WheelCollider>*> wheels[] = {
        {"frontLeft", &car.FrontLeftWheelCollider},
        {"frontRight", &car.FrontRightWheelCollider},
        {"rearLeft", &car.RearLeftWheelCollider},
        {"rearRight", &car.RearRightWheelCollider}};
    for (const auto& [name, wheel] : wheels) {
        const engine::WheelCollider& collider = (*wheel)->wheelCollider();
        engine::Vector3 position;
        engine::Quaternion rotation;
        collider.getWorldPose(position, rotation);
        f.add(std::string(name) + ".position", position);
        f.add(std::string(name) + ".rotation", rotation);
        f.add(std::string(name) + ".rpm", collider.rpm());
    }
    return f;
}

void RunStateFigures::add(const std::string& name, double value) {
    figures_.emplace_back(name, value);
}

void RunStateFigures::add(const std::string& name, engine::Vector3 v) {
    add(name + ".x", v.x);
    add(name + ".y", v.y);
    add(name + ".z", v.z);
}

void RunStateFigures::add(const std::string& name, engine::Quaternion q) {
    // Flipping all four signs together leaves the turn as it is; flipping only w would give
    // another turn.
    const float s = q.w < 0 ? -1.0f : 1.0f;
    add(name + ".x", s * q.x);
    add(name + ".y", s * q.y);
    add(name + ".z", s * q.z);
    add(name + ".w", s * q.w);
}

std::int64_t RunStateFigures::quantised(double value) {
    // 1.23456 becomes 12345.6 and rounds to 12346, which table prints as 1.2346.
    const double q = std::round(value * 1e4);
    // A car flung off by bad content: a figure past the range is one value, not undefined.
    constexpr double most = 9.2e18;
    // Written as a negated "less than" so that NaN, for which every comparison is false, lands
    // here too. NaN gets INT64_MIN and a large negative value -INT64_MAX, so the two stay
    // distinct.
    if (!(std::fabs(q) < most)) return std::isnan(q) ? INT64_MIN : (q > 0 ? INT64_MAX : -INT64_MAX);
    return q == 0 ? 0 : static_cast<std::int64_t>(q);
}

std::uint64_t RunStateFigures::hash() const {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& [name, value] : figures_) {
        // Only the values are hashed, not the names. Shifting takes the lowest byte first whatever
        // the machine's byte order.
        const auto bits = static_cast<std::uint64_t>(quantised(value));
        for (int byte = 0; byte < 8; ++byte) {
            h ^= (bits >> (8 * byte)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::string RunStateFigures::table() const {
    std::string out;
    char line[128];
    for (const auto& [name, value] : figures_) {
        // 22 columns fit the longest name ofCar makes, body.angularVelocity.x.
        std::snprintf(line, sizeof line, "  %-22s %.4f\n", name.c_str(),
                      static_cast<double>(quantised(value)) * 1e-4);
        out += line;
    }
    return out;
}

}  // namespace game
