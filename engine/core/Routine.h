#pragma once
// Timed routines: C++20 coroutines that a behaviour starts by name. The body runs at once,
// inside the start call, up to its first wait:
//   co_await WaitSeconds{1.5f};   scaled game time; 0 s resumes on the next frame, even when paused
//   co_await NextFrame{};         the next frame's routine pass
//   co_await NextPhysicsStep{};   after the next physics step (begun inside a step: after the
//   following one) co_await EndOfFrame{};        this frame's end-of-frame pass
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, PhysicsStep, EndOfFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;          // scaled time at which a seconds-wait ends
    std::uint64_t frame = 0;   // frame in which the wait began
    std::uint64_t step = 0;    // physics step count when the wait began
    std::uint64_t ticket = 0;  // order of suspension; a pass never resumes what it suspended
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Filled in by the awaitables below from the running frame clock.
RoutineWait makeWait(WaitKind kind, double seconds = 0);

template <WaitKind Kind>
struct BasicWait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = makeWait(Kind, seconds); }
    void await_resume() const noexcept {}
};

struct WaitSeconds : BasicWait<WaitKind::Seconds> {
    explicit WaitSeconds(double s) { seconds = s; }
};
struct NextFrame : BasicWait<WaitKind::NextFrame> {};
struct NextPhysicsStep : BasicWait<WaitKind::PhysicsStep> {};
struct EndOfFrame : BasicWait<WaitKind::EndOfFrame> {};

}  // namespace engine
