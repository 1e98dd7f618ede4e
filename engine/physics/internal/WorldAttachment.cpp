/*
 * Brings colliders and rigid bodies into the Bullet world, takes them out again and keeps both
 * sides in step when they change. A collider is attached in one of three ways: as a static object
 * of its own, as a trigger object carried by a body, or as a child of a body's compound shape. The
 * choice is stored in its attachment state, which detach later uses to undo exactly that. Changes
 * of shape or owner go through detach and then attach, in that order, because attach may destroy
 * the old shape. Colliders whose body leaves wait in a list of orphans until the next step
 * attaches them anew.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ColliderInternal.h"
#include "engine/physics/internal/PoseMath.h"
#include "engine/physics/internal/RigidBodyInternal.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/WorldInternal.h"

namespace engine {

using namespace physics_internal;
using Attachment = Collider::Internal::Attachment;

namespace {

const PhysicsMaterial& materialOf(const Collider* c) {
    // One shared default, static so that the returned reference stays valid.
    static const PhysicsMaterial standard;
    return c && c->material() ? *c->material() : standard;
}

// The collider behind one side of a new contact point: a compound child or a static shape
// carries its Collider in the shape's user pointer; a mesh triangle falls back to the object.
const Collider* colliderOf(const btCollisionObjectWrapper* w) {
    if (auto* c = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    const ObjectRecord* r = recordOf(w->getCollisionObject());
    if (!r) return nullptr;
    // Records of static colliders and triggers name their collider, and a static one has no body,
    // so this test must precede the use of r->body. For a body the first child stands in for the
    // whole.
    if (r->collider) return r->collider;
    const auto& children = r->body->internal().children;
    return children.empty() ? nullptr : children.front();
}

// Friction and bounciness of a contact are the averages of the two colliders' materials.
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const PhysicsMaterial& m0 = materialOf(colliderOf(w0));
    const PhysicsMaterial& m1 = materialOf(colliderOf(w1));
    // Replaces the values Bullet has already combined by its own rule: frictions 0.2 and 0.6 give
    // 0.4.
    point.m_combinedFriction = 0.5f * (m0.friction + m1.friction);
    point.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
    return true;
}

// Bullet puts a body's origin at its centre of mass, so compound children are shifted by it. A
// child at height 1 in a body whose centre of mass is at 0.25 ends up at 0.75.
btTransform withoutCenterOfMass(const btTransform& poseInBody, Vector3 centerOfMass) {
    return btTransform(poseInBody.getBasis(), poseInBody.getOrigin() - toBt(centerOfMass));
}

// Searches by pointer because positions are not stable: Bullet fills the gap of a removed child
// with the last one, so the compound's order can differ from the body's list of children. Returns
// -1 if the shape is not there.
int childIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i) == shape) return i;
    }
    return -1;
}

}  // namespace

PhysicsWorld::Internal::Internal(Runtime& rt) : runtime(rt) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static bounds are refreshed only when a static collider moves (updateStatic).
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // This hook is a global of Bullet, shared by all worlds in the process. It runs just for
    // contacts where at least one object has the custom material flag.
    gContactAddedCallback = &combineMaterials;
}

PhysicsWorld::Internal::~Internal() {
    // Normally every collider and body has left already; make sure Bullet holds no pointer.
    for (Collider* c : std::vector<Collider*>(colliders)) unregisterCollider(*c);
    // Both loops walk copies, since unregistering erases from the member lists. Colliders go
    // first, so no body has children left to turn into orphans.
    for (RigidBody* b : std::vector<RigidBody*>(bodies)) unregisterBody(*b);
    for (Collider* c : orphans) c->internal().world = nullptr;
}

// Finds the nearest body at or above the collider's object. Bodies that are not in the world are
// passed over, so the search goes on to one further up.
RigidBody* PhysicsWorld::Internal::ownerOf(const Collider& c) const {
    for (SceneObject* o = &c.sceneObject(); o; o = o->parent()) {
        RigidBody* b = o->getComponent<RigidBody>();
        if (b && b->internal().inWorld) return b;
    }
    return nullptr;
}

// ---- colliders --------------------------------------------------------------------------------

void PhysicsWorld::Internal::registerCollider(Collider& c) {
    Collider::Internal& ci = c.internal();
    // The world pointer doubles as the registered flag, which makes a second call harmless.
    if (ci.world) return;
    ci.world = &runtime.service<PhysicsWorld>();
    // The id is given once and survives leaving and returning. Colliders and bodies draw from the
    // same counter, so their ids never coincide in the contact tracker.
    if (ci.id == 0) ci.id = nextId++;
    colliders.push_back(&c);
    attach(c);
}

void PhysicsWorld::Internal::unregisterCollider(Collider& c) {
    Collider::Internal& ci = c.internal();
    if (!ci.world) return;
    detach(c);
    std::erase(colliders, &c);
    // A collider can leave while it waits for a new owner. Left in this list, its pointer would be
    // used in the next step.
    std::erase(orphans, &c);
    ci.world = nullptr;
}

void PhysicsWorld::Internal::colliderChanged(Collider& c) {
    Collider::Internal& ci = c.internal();
    // Set even outside the world, so the next attach builds a fresh shape.
    ci.shapeStale = true;
    if (!ci.world) return;
    detach(c);
    attach(c);
}

void PhysicsWorld::Internal::materialChanged(Collider& c) {
    Collider::Internal& ci = c.internal();
    if (ci.object) applyMaterial(*ci.object, c);
    // Compound children have no object of their own: their contacts read the material.
}

void PhysicsWorld::Internal::applyMaterial(btCollisionObject& object, const Collider& c) const {
    const PhysicsMaterial& m = materialOf(&c);
    object.setFriction(m.friction);
    object.setRestitution(m.bounciness);
}

// Expects a detached collider: it may replace the shape and doesn't undo an earlier attachment.
void PhysicsWorld::Internal::attach(Collider& c) {
    Collider::Internal& ci = c.internal();
    const Vector3 scale = c.transform().lossyScale();
    if (ci.shapeStale || !(ci.shapeScale == scale)) buildShape(c, scale, ci);
    // Noted before the early return, so the step doesn't take the current pose for a new movement,
    // even for a collider without a shape.
    ci.seenPoseVersion = c.transform().poseVersion();
    if (!ci.shape) return;
    RigidBody* body = ownerOf(c);
    if (!body) {
        attachStatic(c);
    } else if (dynamic_cast<MeshCollider*>(&c)) {
        Log::error("MeshCollider on " + c.sceneObject().name() + " is below the rigid body of " +
                   body->sceneObject().name() +
                   "; triangle meshes are static only, so it collides with nothing");
    } else if (c.isTrigger()) {
        attachTrigger(c, *body);
    } else {
        attachChild(c, *body);
    }
}

void PhysicsWorld::Internal::attachStatic(Collider& c) {
    Collider::Internal& ci = c.internal();
    ci.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *ci.object;
    object.setCollisionShape(ci.shape.get());
    object.setWorldTransform(colliderPose(c));
    // Without the custom material flag, Bullet would not call combineMaterials for contacts with
    // this object.
    int flags =
        btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Overlaps are still detected, but nothing is pushed away.
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Asleep, so the per-step bounds refresh skips it.
    object.forceActivationState(ISLAND_SLEEPING);
    applyMaterial(object, c);
    // Bullet gets the address of this record, so the collider's internal state must stay in place
    // while the object is in the world.
    ci.record = {ObjectRecord::Kind::StaticCollider, nullptr, &c};
    object.setUserPointer(&ci.record);
    // Groups let everything through, as the overlap filter set in the constructor decides which
    // pairs may meet.
    world.addCollisionObject(&object, allGroups, allGroups);
    ci.attachment = Attachment::Static;
    // Each new or moved static collider restarts the countdown, so a burst of them costs one
    // rebuild, at the end of the third step after the last.
    staticTreeRebuildIn = 3;
}

void PhysicsWorld::Internal::attachTrigger(Collider& c, RigidBody& b) {
    Collider::Internal& ci = c.internal();
    ci.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *ci.object;
    object.setCollisionShape(ci.shape.get());
    // Relative to the body's transform, not to its centre of mass: placeCarriedTriggers multiplies
    // it by that same transform.
    ci.poseInBody = objectPose(b.transform()).inverse() * colliderPose(c);
    object.setWorldTransform(colliderPose(c));
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bounds are refreshed just for active objects, so a trigger that fell asleep would keep stale
    // bounds while its body carries it along.
    object.forceActivationState(DISABLE_DEACTIVATION);
    ci.record = {ObjectRecord::Kind::AttachedTrigger, &b, &c};
    object.setUserPointer(&ci.record);
    world.addCollisionObject(&object, allGroups, allGroups);
    b.internal().triggers.push_back(&c);
    ci.body = &b;
    ci.attachment = Attachment::AttachedTrigger;
}

void PhysicsWorld::Internal::attachChild(Collider& c, RigidBody& b) {
    Collider::Internal& ci = c.internal();
    RigidBody::Internal& bi = b.internal();
    ci.poseInBody = objectPose(b.transform()).inverse() * colliderPose(c);
    bi.compound.addChildShape(withoutCenterOfMass(ci.poseInBody, b.centerOfMass()), ci.shape.get());
    bi.children.push_back(&c);
    ci.body = &b;
    ci.attachment = Attachment::Compound;
    // Comes after the child is in the compound and in the list, so the mass update can take it
    // into account.
    bi.updateMassProperties(b);
    bi.body->activate(true);
}

void PhysicsWorld::Internal::detach(Collider& c) {
    Collider::Internal& ci = c.internal();
    switch (ci.attachment) {
        case Attachment::None:
            return;
        case Attachment::Static:
            // Must run before the removal, which discards the contact manifolds that show who is
            // touching. A sleeping body would otherwise hang in the air once its floor is gone.
            wakeBodiesTouching(*ci.object);
            world.removeCollisionObject(ci.object.get());
            ci.object.reset();
            break;
        case Attachment::AttachedTrigger:
            world.removeCollisionObject(ci.object.get());
            ci.object.reset();
            std::erase(ci.body->internal().triggers, &c);
            break;
        case Attachment::Compound: {
            RigidBody& b = *ci.body;
            RigidBody::Internal& bi = b.internal();
            // The compound holds a bare pointer, so it has to let go before the shape can be
            // rebuilt or destroyed. The shape itself stays with the collider for reuse.
            bi.compound.removeChildShape(ci.shape.get());
            std::erase(bi.children, &c);
            bi.updateMassProperties(b);
            bi.body->activate(true);
            break;
        }
    }
    contacts.forget(ci.id);
    ci.attachment = Attachment::None;
    ci.body = nullptr;
}

void PhysicsWorld::Internal::updateStatic(Collider& c) {
    Collider::Internal& ci = c.internal();
    ci.object->setWorldTransform(colliderPose(c));
    // The object sleeps and the world doesn't refresh all bounds, so the broadphase learns of the
    // move only through this call.
    world.updateSingleAabb(ci.object.get());
    wakeBodiesTouching(*ci.object);
    staticTreeRebuildIn = 3;
}

void PhysicsWorld::Internal::updateChildPose(Collider& c) {
    Collider::Internal& ci = c.internal();
    RigidBody& b = *ci.body;
    const btTransform pose = objectPose(b.transform()).inverse() * colliderPose(c);
    // When a body moves with its colliders, their poses relative to it stay the same. Leaving here
    // then spares the mass update and keeps the body from being woken.
    if (pose == ci.poseInBody) return;
    ci.poseInBody = pose;
    // A trigger is not part of the compound and adds no mass, so moving its own object is enough.
    if (ci.attachment == Attachment::AttachedTrigger) {
        ci.object->setWorldTransform(colliderPose(c));
        return;
    }
    RigidBody::Internal& bi = b.internal();
    const int index = childIndex(bi.compound, ci.shape.get());
    // The last argument makes the compound recompute its bounds around the moved child.
    if (index >= 0)
        bi.compound.updateChildTransform(index, withoutCenterOfMass(pose, b.centerOfMass()), true);
    bi.updateMassProperties(b);
    bi.body->activate(true);
}

// Triggers are separate objects that Bullet doesn't move with the body, so this must follow each
// change of its pose. With no rotation, a body at x = 10 and a trigger offset of 2 put the trigger
// at x = 12.
void PhysicsWorld::Internal::placeCarriedTriggers(RigidBody& b) {
    if (b.internal().triggers.empty()) return;
    const btTransform bodyObject = objectPose(b.transform());
    for (Collider* c : b.internal().triggers)
        c->internal().object->setWorldTransform(bodyObject * c->internal().poseInBody);
}

// The object can be on either side of a manifold, so both are checked. Manifolds exist for near
// pairs too, so a body close by may wake without touching. Without force, activate leaves static
// and kinematic objects as they are.
void PhysicsWorld::Internal::wakeBodiesTouching(const btCollisionObject& object) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == &object) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == &object) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

// ---- bodies -----------------------------------------------------------------------------------

void PhysicsWorld::Internal::registerBody(RigidBody& b) {
    RigidBody::Internal& bi = b.internal();
    if (bi.inWorld) return;
    bi.world = &runtime.service<PhysicsWorld>();
    if (bi.id == 0) bi.id = nextId++;
    // The pose and the first configure come before adding, because Bullet computes the bounds and
    // sorts the body by its flags at that moment.
    bi.body->setCenterOfMassTransform(bi.bodyPose(b));
    bi.configure(b, world.getGravity());
    world.addRigidBody(bi.body.get(), allGroups, allGroups);
    bi.configure(b, world.getGravity());  // adding resets gravity
    // Must be set before the collider loop below, as ownerOf ignores bodies that are not in the
    // world.
    bi.inWorld = true;
    bi.nested = false;
    // Counts a body on any ancestor, in the world or not. Writing poses back uses this to place
    // nested bodies a second time after their parents moved.
    for (SceneObject* o = b.sceneObject().parent(); o && !bi.nested; o = o->parent()) {
        bi.nested = o->getComponent<RigidBody>() != nullptr;
    }
    // Bullet already has this pose; without the note, the next step would treat it as a teleport.
    bi.writtenPoseVersion = b.transform().poseVersion();
    bodies.push_back(&b);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : b.sceneObject().getComponentsInChildren<Collider>(true)) {
        Collider::Internal& ci = c->internal();
        // Skips colliders outside this world, those already attached here and those with a nearer
        // body of their own. An orphan passes and is attached now; the next step then ignores its
        // entry because its attachment is no longer None.
        if (ci.world != bi.world || ci.body == &b || ownerOf(*c) != &b) continue;
        detach(*c);
        attach(*c);
    }
    bi.updateMassProperties(b);
}

void PhysicsWorld::Internal::unregisterBody(RigidBody& b) {
    RigidBody::Internal& bi = b.internal();
    if (!bi.inWorld) return;
    contacts.forget(bi.id);
    world.removeRigidBody(bi.body.get());
    // From here on ownerOf passes over this body, so its colliders can't return to it.
    bi.inWorld = false;
    std::erase(bodies, &b);
    // Its colliders fall to a body above or to the static world, unless they are leaving too:
    // that is decided before the next step, when their own disable callbacks have run.
    std::vector<Collider*> carried = bi.children;
    // A copy is needed because detach erases from both lists during the loop.
    carried.insert(carried.end(), bi.triggers.begin(), bi.triggers.end());
    for (Collider* c : carried) {
        detach(*c);
        orphans.push_back(c);
    }
}

void PhysicsWorld::Internal::bodyTypeChanged(RigidBody& b) {
    RigidBody::Internal& bi = b.internal();
    if (!bi.inWorld) {
        bi.configure(b, world.getGravity());
        return;
    }
    contacts.forget(bi.id);
    // Bullet reads the flags when a body is added, so a change between kinematic and dynamic means
    // taking it out and adding it again. The second configure restores the gravity that adding
    // overwrites.
    world.removeRigidBody(bi.body.get());
    bi.configure(b, world.getGravity());
    world.addRigidBody(bi.body.get(), allGroups, allGroups);
    bi.configure(b, world.getGravity());
}

void PhysicsWorld::Internal::teleportBody(RigidBody& b) {
    RigidBody::Internal& bi = b.internal();
    const btTransform pose = bi.bodyPose(b);
    if (b.isKinematic()) {
        // Bullet derives a kinematic body's velocity from how far it was moved.
        bi.body->setWorldTransform(pose);
    } else {
        // Also moves the interpolation pose and updates the world inertia, while the velocities
        // stay as they are.
        bi.body->setCenterOfMassTransform(pose);
        bi.body->activate(true);
    }
    world.updateSingleAabb(bi.body.get());
    // Marks the new pose as known, or the next step would teleport the body again.
    bi.writtenPoseVersion = b.transform().poseVersion();
    placeCarriedTriggers(b);
}

void PhysicsWorld::Internal::refreshAllPairs() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    // The filter is asked when a pair forms, so existing pairs would ignore changed rules.
    // Recreating each proxy drops its pairs and has them judged anew.
    for (int i = 0; i < objects.size(); ++i) world.refreshBroadphaseProxy(objects[i]);
    // Pairs still allowed are found again in the next step and keep their touching state.
}

}  // namespace engine
