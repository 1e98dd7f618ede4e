/*
 * Turns the points in Bullet's contact manifolds into one callback round per newly touching pair.
 * report runs scan, which records a keyed observation for each usable point and sorts them, then
 * collectNewPairs, which compares each pair with the set left by the previous call and builds
 * events for the fresh ones, then deliver. Observations point into Bullet's manifolds, so events
 * are built, with copies of the contact data, before the first callback can change the world.
 * Events also carry liveness tokens, which are checked again before each callback.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/internal/ColliderInternal.h"
#include "engine/physics/internal/LayerFilter.h"
#include "engine/physics/internal/RigidBodyInternal.h"

namespace engine::physics_internal {
namespace {

// Body and collider ids share the same key fields and forget matches by number alone, so a body
// and a collider of one world must not have the same id.
std::uint64_t participantId(const ObjectRecord& r) {
    return r.kind == ObjectRecord::Kind::Body ? r.body->internal().id : r.collider->internal().id;
}

// The collider of one side of a manifold point: a compound's child by the point's index.
Collider* colliderAt(const ObjectRecord& r, const btCollisionObject* object, int childIndex) {
    if (r.kind != ObjectRecord::Kind::Body) return r.collider;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    if (childIndex >= 0 && childIndex < compound->getNumChildShapes()) {
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    // An index outside the compound names no child, so the first attached one stands in. The
    // result is null when the body has no children, and callers have to check for it.
    const auto& children = r.body->internal().children;
    return children.empty() ? nullptr : children.front();
}

// A record without a body reads as standing still. For a body this uses the velocities saved at
// the start of the step, so reports give the speed of approach and not what the solver left of it.
btVector3 velocityAt(const ObjectRecord& r, const btVector3& point) {
    return r.body ? r.body->internal().velocityAt(point) : btVector3(0, 0, 0);
}

// The order of the tests matters: the collider may already be destroyed, so its liveness flag is
// read before the pointer is followed. A living collider that has left its world or is attached to
// nothing counts as gone too.
bool stillThere(const Collider* c, const std::shared_ptr<Liveness>& alive) {
    return c && alive && alive->alive && c->internal().world &&
           c->internal().attachment != Collider::Internal::Attachment::None;
}

}  // namespace

// Trigger keys hold collider ids even when the collider belongs to a body, so forgetting a body's
// id drops its contact pairs but not the trigger pairs of its colliders. Erasing keeps the
// remaining keys in order, which binary_search needs.
void ContactTracker::forget(std::uint64_t id) {
    std::erase_if(touching_, [id](const Key& k) { return k.a == id || k.b == id; });
}

void ContactTracker::report(btCollisionDispatcher& dispatcher, Runtime& runtime) {
    scan(dispatcher);
    collectNewPairs();
    if (events_.empty()) return;
    // Callbacks may change the world (and so this tracker); deliver from a private copy.
    std::vector<Event> events = std::move(events_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // events are added.
    events_.clear();
    // touching_ already holds this scan's pairs, so a forget made during a callback takes effect
    // on the new set and a later touch reports again.
    for (const Event& e : events) deliver(runtime, e);
}

void ContactTracker::scan(btCollisionDispatcher& dispatcher) {
    observations_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold for two objects that are near each other but share no points;
        // such a pair counts as apart.
        if (points == 0) continue;
        const ObjectRecord* r0 = recordOf(m->getBody0());
        const ObjectRecord* r1 = recordOf(m->getBody1());
        if (!r0 || !r1) continue;
        const bool trigger0 = isTrigger(*r0);
        const bool trigger1 = isTrigger(*r1);
        if (trigger0 && trigger1) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Key key{};
            if (trigger0 || trigger1) {
                const ObjectRecord& trigger = trigger0 ? *r0 : *r1;
                const ObjectRecord& other = trigger0 ? *r1 : *r0;
                const Collider* otherCollider =
                    colliderAt(other, trigger0 ? m->getBody1() : m->getBody0(),
                               trigger0 ? pt.m_index1 : pt.m_index0);
                if (!otherCollider) continue;
                // With trigger 7 and a body whose children 3 and 4 are both inside, the points
                // give keys {0, 7, 3} and {0, 7, 4}, two separate pairs.
                key = {0, trigger.collider->internal().id, otherCollider->internal().id};
            } else {
                const std::uint64_t id0 = participantId(*r0), id1 = participantId(*r1);
                // Bullet may list the two objects in either order; sorting the ids makes
                // participants 9 and 4 always give {1, 4, 9}.
                key = {1, std::min(id0, id1), std::max(id0, id1)};
            }
            observations_.push_back({key, m, p, pt.getDistance() <= 0});
        }
    }
    // Stable: within a pair the scan order (manifold, point) picks the reported colliders.
    std::stable_sort(observations_.begin(), observations_.end(),
                     [](const Observation& x, const Observation& y) { return x.key < y.key; });
}

// After the sort, equal keys lie side by side, so each run from first up to last is one pair. Runs
// are visited in key order, which leaves next_ sorted and without duplicates for the binary search
// of the following call.
void ContactTracker::collectNewPairs() {
    next_.clear();
    for (std::size_t first = 0; first < observations_.size();) {
        std::size_t last = first;
        bool touching = false;
        std::size_t firstTouching = observations_.size();
        while (last < observations_.size() && observations_[last].key == observations_[first].key) {
            if (observations_[last].touching && !touching) {
                touching = true;
                firstTouching = last;
            }
            ++last;
        }
        const Key& key = observations_[first].key;
        const bool was = std::binary_search(touching_.begin(), touching_.end(), key);
        // Example for one pair: a point at distance 0.02 is not kept; at -0.001 it is kept and
        // gives an event; at 0.004 it is kept because it was touching, without an event; with no
        // points left it drops out, and the next touch is new.
        if (touching || was) next_.push_back(key);
        if (touching && !was) events_.push_back(makeEvent(firstTouching, last));
        first = last;
    }
    touching_.swap(next_);
}

ContactTracker::Event ContactTracker::makeEvent(std::size_t first, std::size_t last) const {
    const Observation& o = observations_[first];
    const btPersistentManifold* m = o.manifold;
    const btManifoldPoint& pt = m->getContactPoint(o.point);
    // Both records can be dereferenced unchecked because scan stores no observation from a
    // manifold that lacks one.
    const ObjectRecord& r0 = *recordOf(m->getBody0());
    const ObjectRecord& r1 = *recordOf(m->getBody1());
    Event e;
    e.trigger = o.key.kind == 0;
    // Side a is the trigger, or the participant created first.
    const bool zeroIsA = e.trigger ? isTrigger(r0) : participantId(r0) == o.key.a;
    const ObjectRecord& ra = zeroIsA ? r0 : r1;
    const ObjectRecord& rb = zeroIsA ? r1 : r0;
    auto side = [](const ObjectRecord& r, const btCollisionObject* object, int index) {
        Side s;
        s.collider = colliderAt(r, object, index);
        s.body = r.body;
        if (s.collider) s.colliderAlive = s.collider->liveness();
        if (s.body) s.bodyAlive = s.body->liveness();
        return s;
    };
    e.a = zeroIsA ? side(r0, m->getBody0(), pt.m_index0) : side(r1, m->getBody1(), pt.m_index1);
    e.b = zeroIsA ? side(r1, m->getBody1(), pt.m_index1) : side(r0, m->getBody0(), pt.m_index0);
    // Trigger callbacks get only the other collider, so velocity and contacts stay unfilled.
    if (e.trigger) return e;

    const btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    // If a moves at (3, 0, 0) towards a static b, this is (-3, 0, 0); deliver negates it for b's
    // side.
    e.relativeVelocity = fromBt(velocityAt(rb, at) - velocityAt(ra, at));
    for (std::size_t i = first; i < last; ++i) {
        const Observation& oi = observations_[i];
        if (!oi.touching) continue;
        const btManifoldPoint& p = oi.manifold->getContactPoint(oi.point);
        // Bullet's normal points from body 1 towards body 0.
        const bool aIsZero = recordOf(oi.manifold->getBody0()) == &ra;
        // A pair can have several manifolds and they need not list its sides in the same order, so
        // the sign is chosen for each point.
        const btVector3 normal = aIsZero ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        e.contacts.push_back({fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                              fromBt(normal), p.getDistance()});
    }
    return e;
}

void ContactTracker::deliver(Runtime& runtime, const Event& e) {
    const Side& a = e.a;
    const Side& b = e.b;
    auto bothThere = [&] {
        return stillThere(a.collider, a.colliderAlive) && stillThere(b.collider, b.colliderAlive);
    };
    // The collider's own object, then its body's object when that is another one.
    auto targets = [](const Side& s) {
        std::vector<SceneObject*> t{&s.collider->sceneObject()};
        // The body has its own liveness token because it can be destroyed while the collider lives
        // on.
        if (s.body && s.bodyAlive && s.bodyAlive->alive && &s.body->sceneObject() != t.front()) {
            t.push_back(&s.body->sceneObject());
        }
        return t;
    };
    if (e.trigger) {
        for (SceneObject* target : targets(a)) {
            if (bothThere()) runtime.sendTriggerEntry(*target, *b.collider);
        }
        for (SceneObject* target : targets(b)) {
            if (bothThere()) runtime.sendTriggerEntry(*target, *a.collider);
        }
        return;
    }
    // Builds the report one side receives about the other. Stored normals point towards a, so flip
    // reverses them for b and each receiver sees normals pointing at itself.
    auto collisionWith = [&](const Side& other, Vector3 relative, bool flip) {
        Collision c;
        c.collider = other.collider;
        c.sceneObject = &other.collider->sceneObject();
        c.rigidBody = other.body;
        c.relativeVelocity = relative;
        c.contacts = e.contacts;
        if (flip) {
            for (ContactPoint& p : c.contacts) p.normal = -p.normal;
        }
        return c;
    };
    // This has to come before collisionWith, which follows the other side's collider pointer. It
    // also drops contacts for which no collider was found.
    if (!bothThere()) return;
    const Collision forA = collisionWith(b, e.relativeVelocity, false);
    for (SceneObject* target : targets(a)) {
        if (bothThere()) runtime.sendContactStart(*target, forA);
    }
    // The callbacks for a may have removed either side, and forB reads a's collider.
    if (!bothThere()) return;
    const Collision forB = collisionWith(a, -e.relativeVelocity, true);
    for (SceneObject* target : targets(b)) {
        if (bothThere()) runtime.sendContactStart(*target, forB);
    }
}

}  // namespace engine::physics_internal
