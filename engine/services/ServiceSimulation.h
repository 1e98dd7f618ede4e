#pragma once
// What the simulated ad services share: the runtime's clocks, the queue that hands their
// answers to the game, the full-screen overlay, seeded random choices, and an initialisation
// that happens once: a second request, pending or done, is ignored with a log line.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/SimulationRandom.h"

namespace engine {

class AdOverlay;
class Runtime;
class ServiceQueue;

class ServiceSimulation {
public:
    bool initializationPending() const { return init_ == Init::Pending; }
    bool initializationDone() const { return init_ == Init::Done; }

protected:
    // `name` starts the simulation's log lines ("mediation service").
    ServiceSimulation(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay, std::uint64_t seed,
                      std::string name);
    ~ServiceSimulation() = default;

    // Runs `delivery` at the start of the first frame `delay` unscaled seconds from now.
    void post(double delay, std::string what, std::function<void()> delivery);
    // Starts initialising, done `delay` s from now when `done` runs; false, with a log line,
    // when it is pending or done already.
    bool startInitialization(double delay, std::function<void()> done);
    // "<name>: <text>"
    std::string line(const std::string& text) const { return name_ + ": " + text; }

    Runtime& runtime() const { return *runtime_; }
    AdOverlay& overlay() const { return *overlay_; }
    SimulationRandom& random() { return random_; }

private:
    enum class Init { None, Pending, Done };

    Runtime* runtime_;
    ServiceQueue* queue_;
    AdOverlay* overlay_;
    SimulationRandom random_;
    std::string name_;
    Init init_ = Init::None;
};

}  // namespace engine
