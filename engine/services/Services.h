#pragma once
// The outside services of the current runtime: ad mediation, video ads and analytics, as the
// game sees them (interfaces), with the local simulations behind them.
//
// The app installs them with the run's settings, seed and data directory before the first
// scene loads; a runtime that installed nothing gets the default settings, seed 1 and
// analytics in the debug log only. At the start of every frame the simulations advance on
// unscaled time and everything they have to tell the game is delivered through the dispatcher
// (step 1 of the frame), so no handler ever runs inside a call into a service.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/RuntimeService.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ServiceQueue.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/SimulatedMediation.h"
#include "engine/services/SimulatedVideoAds.h"

namespace engine {

class MediationService;
class VideoAdService;
class AnalyticsService;

class Services : public RuntimeService {
public:
    static constexpr std::uint64_t defaultSeed = 1;

    explicit Services(Runtime& runtime);
    Services(Runtime& runtime, const ServiceSettings& settings, std::uint64_t seed,
             std::optional<std::filesystem::path> dataDirectory);

    // Makes the runtime's services with these settings. Throws std::logic_error when the
    // runtime already has them (settings cannot change under a running simulation).
    static Services& install(Runtime& runtime, const ServiceSettings& settings, std::uint64_t seed,
                             std::optional<std::filesystem::path> dataDirectory);

    // What game code calls, for the current runtime.
    static MediationService& mediation();
    static VideoAdService& videoAds();
    static AnalyticsService& analytics();

    // The simulations, for tests and scenario checks.
    SimulatedMediation& simulatedMediation() { return mediation_; }
    SimulatedVideoAds& simulatedVideoAds() { return video_; }
    AnalyticsLog& analyticsLog() { return analytics_; }
    AdOverlay& overlay() { return overlay_; }

    void beginFrame() override;
    void sceneUnloading() override;

private:
    static Services& current();

    Runtime* runtime_;
    ServiceQueue queue_;
    AdOverlay overlay_;
    SimulatedMediation mediation_;
    SimulatedVideoAds video_;
    AnalyticsLog analytics_;
};

}  // namespace engine
