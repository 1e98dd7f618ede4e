#pragma once
// A dynamic (or kinematic) body. Its colliders are those on its object and on child objects
// without a body of their own. Moving the transform moves the body (a teleport); after every
// physics step the body's pose is written back to the transform.
//
// Mass properties: the inertia is the sum of the solid colliders' own inertias (mass shared by
// volume, moved to the centre of mass, products of inertia dropped); a body without colliders
// has the inertia of a 1 m cube. Until setCenterOfMass is called the centre of mass is the
// colliders' volume centroid. The centre of mass is in the object's axes, unscaled.
//
// Drag: a drag of D per second makes the velocity decay as exp(-D t) whatever the step
// (Bullet's damping 1 - exp(-D)); angular drag likewise.
//
// Forces and velocity changes of every mode collect until the next world step and apply
// together just before it. Acceleration and VelocityChange ignore mass, and their torques
// ignore inertia: an angular acceleration a adds a h to the angular velocity. A force at a
// position adds the torque (position - worldCenterOfMass) x force in the same mode.
//
// Continuous collision (off by default): a body moving faster than continuousCollisionSpeed
// has each step's motion swept against the static solid boxes, spheres and capsules its layer
// meets (not triangle meshes), and stops at the first surface it would pass into, losing its
// speed into it, so it cannot cross a wall thinner than one step's travel. Surfaces it moves
// along or away from are left to the ordinary contacts. Cars turn it on.
//
// A velocity, force, torque, position or pose that is not finite is refused (the call does
// nothing); the first refusal of each kind on a body is an error line, later ones are quiet.
//
// Sleeping follows Bullet (a body slower than 0.1 m/s and 0.1 rad/s for 2 s sleeps, velocity
// changes and teleports wake it). setSleepAllowed(false) keeps a body awake for good: cars
// do this so a resting car still reports every trigger entry.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"

namespace engine {

// Row-major 3×3 matrix, enough for inertia tensors.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 operator*(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }  // kg
    void setMass(float kg);
    // Centre of mass in the object's local axes. Setting the same value again costs nothing.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vector3 local);
    Vector3 worldCenterOfMass() const;
    // Back to following the colliders' volume centroid.
    void resetCenterOfMass();
    float drag() const { return drag_; }  // 1/s, linear damping
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }  // 1/s
    void setAngularDrag(float d);
    float maxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s
    void setMaxAngularVelocity(float w);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);

    Vector3 velocity() const;  // m/s, of the centre of mass
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(Vector3 w);
    // Velocity of a world point moving with the body.
    Vector3 pointVelocity(Vector3 worldPoint) const;
    // Inverse inertia tensor in world axes (for solving contact impulses by hand).
    Matrix3 inverseInertiaWorld() const;
    Vector3 inertiaTensorLocal() const;  // kg·m², principal moments

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPosition,
                            ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Torque in the body's own axes.
    void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    static constexpr float continuousCollisionSpeed = 10;  // m/s
    bool continuousCollision() const { return continuousCollision_; }
    void setContinuousCollision(bool on) { continuousCollision_ = on; }

    bool sleepAllowed() const;
    void setSleepAllowed(bool allowed);
    bool isSleeping() const;
    void sleep();
    void wakeUp();
    // Moves the body at once (and its transform), keeping its velocities.
    void teleport(Vector3 position, Quaternion rotation);

    // The pose to draw this frame: between the poses before and after the last physics step,
    // by Runtime::physicsAlpha. Physics runs slower than frames, so a body drawn where its
    // transform is would judder. A body the last step did not move, or whose transform was
    // set since, is drawn where its transform is; so is every body while interpolation is off.
    Vector3 drawnPosition() const;
    Quaternion drawnRotation() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Internal;  // engine/physics private state
    Internal& internal() const { return *internal_; }

private:
    template <class Value>
    bool accept(const Value& value, unsigned kind, std::string_view what);

    float mass_ = 1.0f;
    Vector3 centerOfMass_;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuousCollision_ = false;
    FiniteGuard finite_;
    std::unique_ptr<Internal> internal_;
};

}  // namespace engine
