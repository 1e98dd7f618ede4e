/*
 * The helpers build on one another: object() creates and places a scene object, box() and body()
 * add components to it, and staticBox(), boxBody() and sphereBody() combine these. They take no
 * Runtime, and the tests create one before calling them. Once the scene stands, steps() or
 * seconds() drives that runtime, and ContactLog components write to a vector the test owns.
 */
#pragma once
// Building blocks for physics tests: static boxes, bodies with one collider, and a component
// that logs the trigger entries and contact starts its object receives.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

using engine::Vector3;

inline engine::SceneObject& object(const std::string& name, Vector3 position,
                                   engine::Transform* parent = nullptr) {
    engine::SceneObject& o = engine::SceneObject::create(name);
    if (parent) o.transform().setParent(parent, false);
    // Set after the parent, so with one the position is relative to it; without one it is a world
    // position.
    o.transform().setLocalPosition(position);
    return o;
}

// The size is in full edge lengths, not halves. Repeated calls on one object build a compound
// shape, and the returned collider lets the caller shift its centre.
inline engine::BoxCollider& box(engine::SceneObject& o, Vector3 size, bool trigger = false) {
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
}

// Stays put because it gets a collider but no RigidBody.
inline engine::SceneObject& staticBox(const std::string& name, Vector3 position, Vector3 size,
                                      bool trigger = false) {
    engine::SceneObject& o = object(name, position);
    box(o, size, trigger);
    return o;
}

// A 400 m ground box whose top face is y = 0.
inline engine::SceneObject& ground() {
    return staticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
}

// Adds no collider; the caller puts one or more on the object or on a child of it.
inline engine::RigidBody& body(engine::SceneObject& o, float mass, bool gravity = true) {
    auto& b = o.addComponent<engine::RigidBody>();
    b.setMass(mass);
    b.setUseGravity(gravity);
    return b;
}

inline engine::RigidBody& boxBody(const std::string& name, Vector3 position, Vector3 size,
                                  float mass, bool gravity = true) {
    engine::SceneObject& o = object(name, position);
    engine::RigidBody& b = body(o, mass, gravity);
    box(o, size);
    return b;
}

inline engine::RigidBody& sphereBody(const std::string& name, Vector3 position, float radius,
                                     float mass, bool gravity = true) {
    engine::SceneObject& o = object(name, position);
    engine::RigidBody& b = body(o, mass, gravity);
    o.addComponent<engine::SphereCollider>().setRadius(radius);
    return b;
}

// Runs whole physics steps: one frame of exactly one step each.
inline void steps(engine::Runtime& rt, int count) {
    for (int i = 0; i < count; ++i) rt.frame(rt.fixedStep());
}

inline void seconds(engine::Runtime& rt, double s) {
    // Rounds to the nearest whole frame, so 0.5 s gives 30. Where the fixed step is not 1/60 s,
    // the number of physics steps differs from the number of frames.
    const int frames = static_cast<int>(s * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) rt.frame(1.0 / 60.0);
}

// Appends "<label> trigger <other object>" and "<label> contact <other object>".
class ContactLog : public engine::Behaviour {
public:
    ContactLog(std::vector<std::string>& log, std::string label)
        : log_(&log), label_(std::move(label)) {}
    void onTriggerEntry(engine::Collider& other) override {
        log_->push_back(label_ + " trigger " + other.sceneObject().name());
    }
    void onContactStart(const engine::Collision& c) override {
        // This names the object holding the other collider, which may be a child of the body's
        // object.
        log_->push_back(label_ + " contact " + c.sceneObject->name());
        contacts.push_back(c);
    }
    // Copies, so tests can read them after the callback; index 0 is the first contact reported.
    std::vector<engine::Collision> contacts;

private:
    std::vector<std::string>* log_;
    std::string label_;
};

}  // namespace physics_test
