#pragma once
// Trigger entries and contact starts from Bullet's contact manifolds.
//
// A pair touches when one of its manifold points is at distance <= 0, and keeps touching while
// its manifolds hold any point at all (Bullet drops points past its breaking threshold), so a
// resting contact that hovers around zero distance does not start again and again.
//
// Pair identity: a trigger pair is (trigger collider, other collider), the other collider
// taken per child shape of a compound from the manifold point's child index, so a car that
// enters with two colliders gives two entries. A contact pair is (participant, participant),
// a participant being a rigid body (all its colliders) or a static collider; it reports the
// colliders of its first touching point.
//
// Each step's touching set is compared with the last step's; new pairs are delivered after
// the whole scan, trigger entries first, each kind sorted by the participants' creation
// sequence. Before every delivery both sides are checked again, so a callback may disable,
// deactivate or destroy either side.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/BulletTypes.h"

namespace engine {

class Runtime;

namespace physics_internal {

class ContactTracker {
public:
    void report(btCollisionDispatcher& dispatcher, Runtime& runtime);
    // Forgets the pairs of a participant that leaves the world, so coming back reports again.
    void forget(std::uint64_t participantId);
    void clear() { touching_.clear(); }

private:
    struct Key {
        std::uint8_t kind;  // 0 trigger, 1 contact
        std::uint64_t a, b;
        auto operator<=>(const Key&) const = default;
    };
    struct Observation {
        Key key;
        const btPersistentManifold* manifold;
        int point;
        bool touching;
    };
    struct Side {
        Collider* collider = nullptr;
        RigidBody* body = nullptr;
        std::shared_ptr<Liveness> colliderAlive, bodyAlive;
    };
    struct Event {
        bool trigger;
        Side a, b;                           // trigger events: a is the trigger
        Vector3 relativeVelocity;            // b's point velocity relative to a
        std::vector<ContactPoint> contacts;  // normals from b towards a
    };

    void scan(btCollisionDispatcher& dispatcher);
    void collectNewPairs();
    Event makeEvent(std::size_t first, std::size_t last) const;
    static void deliver(Runtime& runtime, const Event& event);

    std::vector<Observation> observations_;
    std::vector<Key> touching_, next_;
    std::vector<Event> events_;
};

}  // namespace physics_internal
}  // namespace engine
