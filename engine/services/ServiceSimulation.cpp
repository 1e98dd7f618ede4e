/*
 * Turns a delay into a due time on the runtime's unscaled clock for the shared queue, and takes a
 * simulation from None through Pending to Done at most once.
 */
#include "engine/services/ServiceSimulation.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceQueue.h"

namespace engine {

ServiceSimulation::ServiceSimulation(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay,
                                     std::uint64_t seed, std::string name)
    : runtime_(&runtime),
      queue_(&queue),
      overlay_(&overlay),
      random_(seed),
      name_(std::move(name)) {}

void ServiceSimulation::post(double delay, std::string what, std::function<void()> delivery) {
    queue_->post(runtime_->unscaledTime() + delay, std::move(what), std::move(delivery));
}

bool ServiceSimulation::startInitialization(double delay, std::function<void()> done) {
    if (init_ != Init::None) {
        Log::debug(line(std::string("initialisation ignored: it is already ") +
                        (init_ == Init::Pending ? "under way" : "done")));
        return false;
    }
    init_ = Init::Pending;
    post(delay, name_ + " initialised", [this, done = std::move(done)] {
        // Set before done() runs, so that a handler it reaches, such as one that loads an
        // interstitial at once, already finds the service initialised.
        init_ = Init::Done;
        done();
    });
    return true;
}

}  // namespace engine
