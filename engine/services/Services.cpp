/*
 * Builds the queue, the overlay and the simulations of one runtime and drives them once per frame.
 * The static accessors look up the current runtime's instance on each call; install() has to come
 * before the first of them, which would otherwise create the services with default settings.
 */
#include "engine/services/Services.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

// The video service draws from its own stream, so adding a load on one service does not change
// the other's choices.
constexpr std::uint64_t videoStream = 0x9e3779b97f4a7c15ull;

}  // namespace

Services::Services(Runtime& runtime) : Services(runtime, ServiceSettings{}, defaultSeed, {}) {}

// The simulations keep pointers to queue_ and overlay_, so these are declared ahead of them and
// outlive them. The XOR makes the video seed differ from the run's: 1 becomes 0x9e3779b97f4a7c14.
Services::Services(Runtime& runtime, const ServiceSettings& settings, std::uint64_t seed,
                   std::optional<std::filesystem::path> dataDirectory)
    : runtime_(&runtime),
      overlay_(runtime),
      mediation_(runtime, queue_, overlay_, settings.mediation, seed),
      video_(runtime, queue_, overlay_, settings.video, seed ^ videoStream),
      analytics_(runtime, std::move(dataDirectory)) {
    Application::setInternetReachability(settings.reachable
                                             ? InternetReachability::ViaLocalAreaNetwork
                                             : InternetReachability::NotReachable);
}

Services& Services::install(Runtime& runtime, const ServiceSettings& settings, std::uint64_t seed,
                            std::optional<std::filesystem::path> dataDirectory) {
    if (runtime.findService<Services>())
        throw std::logic_error("the runtime's services are already running");
    return runtime.service<Services>(settings, seed, std::move(dataDirectory));
}

Services& Services::current() {
    return Runtime::current().service<Services>();
}

MediationService& Services::mediation() {
    return current().mediation_;
}

VideoAdService& Services::videoAds() {
    return current().video_;
}

AnalyticsService& Services::analytics() {
    return current().analytics_;
}

void Services::beginFrame() {
    const double now = runtime_->unscaledTime();
    // Goes first, so that what an ad ending now posts without delay is queued before the drain.
    overlay_.update(now);
    queue_.drain(*runtime_, now);
}

void Services::sceneUnloading() {
    analytics_.sceneLoading();
}

}  // namespace engine
