#pragma once
// Weak handles to scene objects and components. A handle tests false once its object is
// destroyed; dereferencing a dead or empty handle throws MissingReferenceError, which the
// dispatcher logs with the object and component that tripped over it.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/TypeName.h"

namespace engine {

class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shared liveness flag: outlives the object it describes so handles can test it.
struct Liveness {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object() : liveness_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { liveness_->alive = false; }

    bool alive() const { return liveness_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

protected:
    void markDead() { liveness_->alive = false; }

private:
    std::shared_ptr<Liveness> liveness_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), liveness_(object ? object->liveness() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.tryGet()) {}

    explicit operator bool() const noexcept { return object_ && liveness_->alive; }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    T& get() const {
        if (!*this) {
            throw MissingReferenceError("missing reference: the " + typeName<T>() +
                                        (object_ ? " has been destroyed" : " is not assigned"));
        }
        return *object_;
    }
    // The object, or nullptr when the handle is empty or dead; never throws.
    T* tryGet() const noexcept { return *this ? object_ : nullptr; }
    void reset() {
        object_ = nullptr;
        liveness_.reset();
    }
    // Handles compare by identity; a dead handle still equals its own kind.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(object_) == static_cast<const void*>(other.rawPointer());
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    T* rawPointer() const noexcept { return object_; }

private:
    T* object_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
