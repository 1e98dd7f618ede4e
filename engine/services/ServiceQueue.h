#pragma once
// What the services hand to the game: deliveries due at an unscaled time, run at the start of a
// frame through the runtime's dispatcher, earliest first and in posting order among equals.
// A delivery posted while the queue drains waits for the next frame, so a chain of immediate
// answers cannot spin inside one frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class ServiceQueue {
public:
    using Delivery = std::function<void()>;

    // `what` names the delivery in the error log when it throws.
    void post(double due, std::string what, Delivery delivery);
    void drain(Runtime& runtime, double now);
    std::size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        double due;  // s of unscaled time
        std::uint64_t sequence;
        std::string what;
        Delivery delivery;
    };
    std::vector<Entry> entries_;
    std::uint64_t next_ = 0;
};

}  // namespace engine
