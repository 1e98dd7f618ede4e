#pragma once
// Where things are drawn this frame. Physics steps at its own rate, slower than frames, so an
// object riding a moving rigid body (the body's own object or anything below it) is drawn where
// the body is drawn between its last two steps, keeping its place on the body. Everything else
// is drawn where its transform is.
#include <unordered_map>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/gl/Matrix4.h"

namespace engine {

class RigidBody;
class Transform;

class DrawnPoses {
public:
    // The object's world axes (scaled) and origin as drawn.
    Matrix4 model(const Transform& t);
    Vector3 position(const Transform& t);
    Quaternion rotation(const Transform& t);
    // Whether the object rides on a moving body (a car and its parts).
    bool ridesOnBody(const Transform& t) { return carrier(t) != nullptr; }
    // Forgets the bodies found, once a frame (objects come, go and change parents).
    void clear() { carriers_.clear(); }

private:
    struct Shift {
        Vector3 from, to;  // the body's pose as stepped and as drawn
        Quaternion turn;   // drawn rotation × stepped rotation⁻¹
        Vector3 operator()(Vector3 point) const { return to + turn * (point - from); }
    };
    const RigidBody* carrier(const Transform& t);
    Shift shiftOf(const RigidBody& body) const;

    std::unordered_map<const Transform*, const RigidBody*> carriers_;
};

}  // namespace engine
