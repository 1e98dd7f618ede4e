/*
 * Ties a Bullet rigid body to the component's settings and gives game code its motion. Bullet
 * places a body by its centre of mass, so poses and child shapes are offset by centerOfMass_ from
 * the object's own origin. Two routines bring Bullet up to date: updateMassProperties derives
 * centre and inertia from the attached colliders, and configure reapplies mass, flags, damping and
 * gravity. Forces and torques only add up here, per mode, with pending set. Drawn poses blend the
 * two poses recorded around the latest step.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ColliderInternal.h"
#include "engine/physics/internal/PoseMath.h"
#include "engine/physics/internal/RigidBodyInternal.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/WorldInternal.h"

namespace engine {

using namespace physics_internal;

namespace {

constexpr float sleepLinearThreshold = 0.1f;   // m/s
constexpr float sleepAngularThreshold = 0.1f;  // rad/s
const btVector3 standardGravity(0, -9.81f, 0);

bool refuse(const RigidBody& body, const char* what, float value, const char* expected) {
    Log::error(std::string("RigidBody on ") + body.sceneObject().name() + ": " + what + " " +
               std::to_string(value) + " refused, expected " + expected);
    return true;
}

// What a body refuses when it is not finite, each reported once.
enum FiniteKind : unsigned { VelocityKind, AngularVelocityKind, ForceKind, TorqueKind, PoseKind };

// Bullet keeps (1 - d)^h of the velocity per step of h; this makes it exp(-D h).
float bulletDamping(float perSecond) {
    // A drag of 1 gives 0.632; over a step of 0.02 s Bullet then keeps 0.368^0.02 = 0.98 of the
    // velocity, the same as exp(-0.02). No drag gives exactly 0.
    return 1.0f - std::exp(-perSecond);
}

}  // namespace

// ---- Internal ---------------------------------------------------------------------------------

btTransform RigidBody::Internal::bodyPose(const RigidBody& self) const {
    // The centre is taken through the object's pose, while the rotation is the object's own: only
    // the origins of the two frames differ.
    const btTransform object = objectPose(self.transform());
    return btTransform(object.getRotation(), object * toBt(self.centerOfMass_));
}

// Moves the body's origin to a new centre without moving the shapes in the world: the children go
// back by the same step that the pose goes forward. With no rotation, raising the centre by 0.5 m
// puts a child that was at y 0 at -0.5, and the body 0.5 m higher.
void RigidBody::Internal::shiftCenterOfMass(RigidBody& self, Vector3 local) {
    const btVector3 delta = toBt(local) - toBt(self.centerOfMass_);
    self.centerOfMass_ = local;
    if (delta.isZero()) return;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btTransform t = compound.getChildTransform(i);
        t.getOrigin() -= delta;
        // False puts off the bounds of the compound, which are then worked out once after the loop
        // rather than per child.
        compound.updateChildTransform(i, t, false);
    }
    compound.recalculateLocalAabb();
    btTransform pose = body->getCenterOfMassTransform();
    // A spin of (0, 0, 2) rad/s and a world shift of (1, 0, 0) m add (0, 2, 0) m/s below, so each
    // point of the body keeps the velocity it had.
    const btVector3 worldDelta = pose.getBasis() * delta;
    // The body's velocity is its centre's; the new centre moves with the old one's spin.
    body->setLinearVelocity(body->getLinearVelocity() +
                            body->getAngularVelocity().cross(worldDelta));
    pose.getOrigin() += worldDelta;
    body->setCenterOfMassTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the current
    // one, so without this the shift would look like motion.
    body->setInterpolationWorldTransform(pose);
}

// Shares the mass among the colliders by volume, as if all had one density, then sums their
// inertias about the centre of mass. Needed after a change of mass, centre or colliders, since the
// inertia depends on all three.
void RigidBody::Internal::updateMassProperties(RigidBody& self) {
    const std::size_t n = children.size();
    std::vector<float> volumes(n);
    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        volumes[i] = shapeVolume(*children[i], children[i]->internal().shapeScale);
        total += volumes[i];
    }
    // A centre set by hand is kept. Otherwise it is the volume-weighted mean of the children's
    // origins: volumes 1 and 3 at x 0 and x 4 give x 3. With no volume at all it falls back to the
    // object's origin.
    if (!centerOfMassSet) {
        btVector3 centroid(0, 0, 0);
        for (std::size_t i = 0; i < n && total > 0; ++i) {
            centroid += children[i]->internal().poseInBody.getOrigin() * (volumes[i] / total);
        }
        // This comes before the inertia sum, which reads child offsets measured from the new
        // centre.
        if (!(fromBt(centroid) == self.centerOfMass_)) shiftCenterOfMass(self, fromBt(centroid));
    }
    if (n == 0) {
        // Without colliders the body turns like a solid cube with 1 m sides, so 12 kg gives 2
        // kg·m² about each axis.
        inertia = btVector3(1, 1, 1) * (self.mass_ / 6.0f);
    } else {
        inertia.setZero();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const auto* c =
                static_cast<const Collider*>(compound.getChildShape(i)->getUserPointer());
            // Matched by the shape's user pointer, so the compound's children need not be in the
            // same order as the collider list.
            const std::size_t k = static_cast<std::size_t>(
                std::find(children.begin(), children.end(), c) - children.begin());
            // If no collider has volume, or this one is not in the list, it gets an equal share,
            // which also avoids dividing by zero.
            const float share =
                total > 0 && k < n ? volumes[k] / total : 1.0f / static_cast<float>(n);
            const float m = self.mass_ * share;
            btVector3 own;
            compound.getChildShape(i)->calculateLocalInertia(m, own);
            const btTransform& t = compound.getChildTransform(i);
            const btMatrix3x3& r = t.getBasis();
            const btVector3 d = t.getOrigin();
            for (int axis = 0; axis < 3; ++axis) {
                const btVector3 row = r.getRow(axis);
                // Diagonal of the shape's inertia turned into the body's axes. The off-diagonal
                // terms are dropped, because Bullet takes a body's inertia as three numbers.
                const float rotated = row.x() * row.x() * own.x() + row.y() * row.y() * own.y() +
                                      row.z() * row.z() * own.z();
                // Parallel axis theorem: 2 kg at (0, 3, 0) adds 18 about x and z and nothing about
                // y, the axis it lies on.
                inertia[axis] += rotated + m * (d.length2() - d[axis] * d[axis]);
            }
        }
    }
    applyMass(self);
    // The shapes may have shifted within the body, so its bounds are refreshed now rather than at
    // the next step.
    if (inWorld) world->internal().world.updateSingleAabb(body.get());
}

// A kinematic body gets zero mass, which Bullet treats as immovable. The computed inertia stays
// stored, ready for when the body becomes dynamic again.
void RigidBody::Internal::applyMass(RigidBody& self) {
    if (self.kinematic_) {
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        body->setMassProps(self.mass_, inertia);
    }
    // setMassProps changes only the local inverse inertia; the world-space one the solver uses
    // must be rebuilt from it.
    body->updateInertiaTensor();
}

// Brings Bullet in line with all the stored settings, so it can be called again after a change to
// one of them.
void RigidBody::Internal::configure(RigidBody& self, const btVector3& worldGravity) {
    btRigidBody& b = *body;
    applyMass(self);  // sets or clears Bullet's static flag, so flags come after it
    int flags = b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (self.kinematic_) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because Bullet's plain setter will not leave the state that disables
        // deactivation; the other branches force it for the same reason.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (!sleepAllowed) {
            // Only a body that was barred from sleeping is set active here; one that is already
            // asleep stays asleep through a reconfigure.
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
            b.forceActivationState(ACTIVE_TAG);
        }
    }
    b.setDamping(bulletDamping(self.drag_), bulletDamping(self.angularDrag_));
    if (self.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet multiplies this by the mass it holds at the time, another reason for applying the
        // mass first.
        b.setGravity(worldGravity);
    } else {
        // The flag keeps the world from giving the body its own gravity when the body is added or
        // the world's gravity changes.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

// ---- RigidBody --------------------------------------------------------------------------------

template <class Value>
bool RigidBody::accept(const Value& value, unsigned kind, std::string_view what) {
    // The name is passed as a callable, so its string is built only if a report asks for it.
    return finite_.accept(value, kind, what,
                          [this] { return "RigidBody on " + sceneObject().name(); });
}

RigidBody::RigidBody() : internal_(std::make_unique<Internal>()) {
    Internal& bi = *internal_;
    // The null motion state means Bullet writes poses nowhere by itself. The body points at the
    // compound inside the same internal object, so the compound must outlive it.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, &bi.compound,
                                                  btVector3(1, 1, 1) * (mass_ / 6.0f));
    info.m_linearSleepingThreshold = sleepLinearThreshold;
    info.m_angularSleepingThreshold = sleepAngularThreshold;
    bi.body = std::make_unique<btRigidBody>(info);
    bi.inertia = btVector3(1, 1, 1) * (mass_ / 6.0f);
    bi.record = {ObjectRecord::Kind::Body, this, nullptr};
    // Lets code that gets a Bullet object from a query or contact find its way back to this
    // component.
    bi.body->setUserPointer(&bi.record);
    bi.configure(*this, standardGravity);
}

RigidBody::~RigidBody() {
    if (internal_->inWorld) internal_->world->internal().unregisterBody(*this);
}

void RigidBody::onCreate() {}

void RigidBody::onEnable() {
    sceneObject().runtime().service<PhysicsWorld>().internal().registerBody(*this);
}

void RigidBody::onDisable() {
    if (internal_->inWorld) internal_->world->internal().unregisterBody(*this);
}

void RigidBody::onDestroy() {
    onDisable();
}

static btVector3 gravityFor(const RigidBody::Internal& bi) {
    // A body without a world yet still needs a gravity to be configured with, so it takes the
    // standard one.
    return bi.world ? bi.world->internal().world.getGravity() : standardGravity;
}

void RigidBody::setMass(float kg) {
    // The negated comparison also refuses NaN. Zero is refused because Bullet would take it as an
    // immovable body.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        refuse(*this, "mass", kg, "a positive number of kg");
        return;
    }
    if (kg == mass_) return;
    mass_ = kg;
    internal_->updateMassProperties(*this);
}

void RigidBody::setCenterOfMass(Vector3 local) {
    Internal& bi = *internal_;
    // Setting the value the automatic centre already has still goes on, since it must fix the
    // centre against later recalculation.
    if (bi.centerOfMassSet && local == centerOfMass_) return;
    // Set before the update below, which would otherwise put the centre back at the centroid.
    bi.centerOfMassSet = true;
    bi.shiftCenterOfMass(*this, local);
    bi.updateMassProperties(*this);
    if (bi.inWorld) bi.world->internal().world.updateSingleAabb(bi.body.get());
}

void RigidBody::resetCenterOfMass() {
    internal_->centerOfMassSet = false;
    internal_->updateMassProperties(*this);
}

// In the world this is Bullet's own position as it stands, not the transform's, which may have
// been moved by hand since. Outside it, the centre is worked out from the transform, without its
// scale.
Vector3 RigidBody::worldCenterOfMass() const {
    if (internal_->inWorld) return fromBt(internal_->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass_;
}

void RigidBody::setDrag(float d) {
    if (!(d >= 0.0f) || !std::isfinite(d)) {
        refuse(*this, "drag", d, "a number of 0 or more");
        return;
    }
    drag_ = d;
    internal_->body->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void RigidBody::setAngularDrag(float d) {
    if (!(d >= 0.0f) || !std::isfinite(d)) {
        refuse(*this, "angular drag", d, "a number of 0 or more");
        return;
    }
    angularDrag_ = d;
    internal_->body->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void RigidBody::setMaxAngularVelocity(float w) {
    // Infinity is accepted here, unlike for mass and drag; NaN and negative values are not.
    if (!(w >= 0.0f) || std::isnan(w)) {
        refuse(*this, "maximum angular velocity", w, "a number of 0 or more");
        return;
    }
    maxAngularVelocity_ = w;
}

void RigidBody::setKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    if (internal_->world && internal_->inWorld) {
        // A registered body changes type through the world; one outside it only needs its own
        // settings reapplied.
        internal_->world->internal().bodyTypeChanged(*this);
    } else {
        internal_->configure(*this, gravityFor(*internal_));
    }
}

void RigidBody::setUseGravity(bool g) {
    if (g == useGravity_) return;
    useGravity_ = g;
    internal_->configure(*this, gravityFor(*internal_));
    // Bullet does not move a sleeping body, so one at rest in the air would not start to fall
    // without this.
    internal_->body->activate();
}

bool RigidBody::sleepAllowed() const {
    return internal_->sleepAllowed;
}

void RigidBody::setSleepAllowed(bool allowed) {
    if (allowed == internal_->sleepAllowed) return;
    internal_->sleepAllowed = allowed;
    internal_->configure(*this, gravityFor(*internal_));
}

Vector3 RigidBody::velocity() const {
    return fromBt(internal_->body->getLinearVelocity());
}

void RigidBody::setVelocity(Vector3 v) {
    // Kinematic bodies ignore the call silently; the value is not even checked, so nothing is
    // logged.
    if (kinematic_ || !accept(v, VelocityKind, "velocity")) return;
    internal_->body->setLinearVelocity(toBt(v));
    internal_->body->activate();
}

Vector3 RigidBody::angularVelocity() const {
    return fromBt(internal_->body->getAngularVelocity());
}

void RigidBody::setAngularVelocity(Vector3 w) {
    if (kinematic_ || !accept(w, AngularVelocityKind, "angular velocity")) return;
    internal_->body->setAngularVelocity(toBt(w));
    internal_->body->activate();
}

Vector3 RigidBody::pointVelocity(Vector3 worldPoint) const {
    // Moving at (0, 0, 10) with spin (0, 2, 0), a point 1 m along x from the centre moves at (0,
    // 0, 8).
    return velocity() + Vector3::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Matrix3 RigidBody::inverseInertiaWorld() const {
    const btMatrix3x3& inv = internal_->body->getInvInertiaTensorWorld();
    Matrix3 m;
    for (int r = 0; r < 3; ++r) {
        // Zero for a kinematic body, so that no impulse can turn it.
        for (int c = 0; c < 3; ++c) m.m[r][c] = kinematic_ ? 0.0f : inv[r][c];
    }
    return m;
}

Vector3 RigidBody::inertiaTensorLocal() const {
    return fromBt(internal_->inertia);
}

void RigidBody::addForce(Vector3 force, ForceMode mode) {
    if (kinematic_ || !accept(force, ForceKind, "force or impulse")) return;
    // Summed apart by mode, because mass and step length enter each mode differently when the sums
    // are applied.
    internal_->linear[mode] += toBt(force);
    internal_->pending = true;
}

void RigidBody::addRelativeForce(Vector3 localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void RigidBody::addForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    // Both values are checked before either part is added, so a bad position cannot leave a force
    // without its torque.
    if (kinematic_ || !accept(force, ForceKind, "force or impulse") ||
        !accept(worldPosition, PoseKind, "position of a force"))
        return;
    addForce(force, mode);
    // A force of (0, 0, 5) N acting 2 m along x from the centre adds a torque of (0, -10, 0) N·m.
    addTorque(Vector3::cross(worldPosition - worldCenterOfMass(), force), mode);
}

void RigidBody::addTorque(Vector3 torque, ForceMode mode) {
    if (kinematic_ || !accept(torque, TorqueKind, "torque")) return;
    internal_->angular[mode] += toBt(torque);
    internal_->pending = true;
}

void RigidBody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

bool RigidBody::isSleeping() const {
    return internal_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    if (kinematic_ || !internal_->sleepAllowed) return;
    btRigidBody& b = *internal_->body;
    // Cleared first, or the body would go on at its old speed when it wakes.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    internal_->body->activate(true);
}

void RigidBody::teleport(Vector3 position, Quaternion rotation) {
    // Position and rotation must both pass before either is used, so a refused teleport changes
    // nothing.
    if (!accept(position, PoseKind, "position") || !accept(rotation, PoseKind, "rotation")) return;
    // The transform comes first, since teleportBody is handed only the body and no pose.
    transform().setPositionAndRotation(position, rotation);
    if (internal_->inWorld) internal_->world->internal().teleportBody(*this);
}

namespace {

// The share of the way from the pose before the last step to the one after it to draw, or
// nothing where the body is drawn where its transform is.
std::optional<float> drawAlpha(const RigidBody& body) {
    if (!Runtime::hasCurrent()) return std::nullopt;
    const Runtime& runtime = Runtime::current();
    const RigidBody::Internal& bi = body.internal();
    const float alpha = runtime.physicsAlpha();
    // Blending needs poses recorded in the latest step; a body that took no part in it is drawn at
    // its transform.
    if (alpha >= 1 || bi.drawStep != runtime.physicsStepCount()) return std::nullopt;
    // Set since the step (a teleport, a script): the new pose is the one to show.
    const Transform& t = body.transform();
    if (t.position() != bi.drawToPosition || t.rotation() != bi.drawToRotation) return std::nullopt;
    return alpha;
}

}  // namespace

Vector3 RigidBody::drawnPosition() const {
    const std::optional<float> alpha = drawAlpha(*this);
    if (!alpha) return transform().position();
    // With an alpha of 0.25, a body that went from x 0 to x 1 in the last step is drawn at x 0.25.
    return Vector3::lerpUnclamped(internal_->drawFromPosition, internal_->drawToPosition, *alpha);
}

Quaternion RigidBody::drawnRotation() const {
    // The same test as for the position, so both blend or both fall back to the transform, given
    // the same state.
    const std::optional<float> alpha = drawAlpha(*this);
    if (!alpha) return transform().rotation();
    return Quaternion::slerp(internal_->drawFromRotation, internal_->drawToRotation, *alpha);
}

}  // namespace engine
