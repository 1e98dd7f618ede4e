/*
 * Simulates interstitials and banners, each kept by ad unit id. An interstitial goes from None
 * through Loading and Ready to Showing and back to None; the state moves at once, while the events
 * that tell the game wait in the queue. Loads and shows draw from one random stream, so an
 * additional draw in either shifts the later choices of both. Banner calls act immediately and
 * raise no event.
 */
#include "engine/services/SimulatedMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/services/AdOverlay.h"

namespace engine {

SimulatedMediation::SimulatedMediation(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay,
                                       const MediationSimulation& settings, std::uint64_t seed)
    : ServiceSimulation(runtime, queue, overlay, seed, "mediation service"), settings_(settings) {}

SimulatedMediation::~SimulatedMediation() = default;

void SimulatedMediation::setSdkKey(const std::string& key) {
    sdkKey_ = key;
}

void SimulatedMediation::initializeSdk() {
    startInitialization(settings_.initializationDelay, [this] { sdkInitialized.raise(); });
}

void SimulatedMediation::loadInterstitial(const std::string& adUnitId) {
    // Noted ahead of the checks, so ignored and failing requests count too.
    loadRequests_.push_back(runtime().time());
    Ad& ad = interstitials_[adUnitId];
    if (!initializationDone()) {
        Log::debug(line("load of " + adUnitId + " before initialisation finds no ad"));
        // The state stays None, so the same ad unit can load normally once initialisation is done.
        post(0, "interstitial load failed", [this, adUnitId] {
            interstitialLoadFailed.raise(adUnitId, settings_.loadFailureCode);
        });
        return;
    }
    if (ad != Ad::None) {
        const char* state = ad == Ad::Loading ? "loading" : ad == Ad::Ready ? "ready" : "showing";
        Log::debug(line("load of " + adUnitId + " ignored: an ad is already " + state));
        return;
    }
    ad = Ad::Loading;
    post(settings_.loadDelay, "interstitial load", [this, adUnitId] { finishLoad(adUnitId); });
}

void SimulatedMediation::finishLoad(const std::string& adUnitId) {
    Ad& ad = interstitials_[adUnitId];
    if (ad != Ad::Loading) return;
    // Drawn before reachability is looked at, so an unreachable network uses up the same number
    // from the stream as a reachable one.
    const bool filled = random().chance(settings_.fillRate);
    if (filled && Application::internetReachability() != InternetReachability::NotReachable) {
        // The state changes before the event, so a handler can show the ad from inside it;
        // likewise None below lets a handler load again at once.
        ad = Ad::Ready;
        interstitialLoaded.raise(adUnitId);
    } else {
        ad = Ad::None;
        interstitialLoadFailed.raise(adUnitId, settings_.loadFailureCode);
    }
}

bool SimulatedMediation::isInterstitialReady(const std::string& adUnitId) const {
    const auto it = interstitials_.find(adUnitId);
    return it != interstitials_.end() && it->second == Ad::Ready;
}

void SimulatedMediation::showInterstitial(const std::string& adUnitId) {
    // Captures the id by reference because it is called only within this call; the posted lambda
    // copies it, since that runs later.
    auto failToDisplay = [this, &adUnitId](const std::string& why) {
        Log::debug(line("interstitial " + adUnitId + " not shown: " + why));
        post(0, "interstitial display failed", [this, adUnitId] {
            interstitialDisplayFailed.raise(adUnitId, settings_.displayFailureCode);
        });
    };
    // A refusal by these first two checks leaves a ready ad ready and draws no random number.
    if (!isInterstitialReady(adUnitId)) return failToDisplay("none is ready");
    if (overlay().showing()) return failToDisplay("another ad is on screen");
    if (random().chance(settings_.displayFailureRate)) {
        interstitials_[adUnitId] = Ad::None;  // a failed display uses the ad up
        return failToDisplay("the display failed");
    }
    // On the unscaled clock, so a change of time scale does not stretch the ad: shown at 20 s with
    // an adDuration of 5, it ends at 25 s.
    const double endsAt = runtime().unscaledTime() + settings_.adDuration;
    overlay().show("Interstitial ad", endsAt, [this, adUnitId](bool /*closedEarly*/) {
        interstitials_[adUnitId] = Ad::None;
        post(0, "interstitial hidden", [this, adUnitId] { interstitialHidden.raise(adUnitId); });
    });
    interstitials_[adUnitId] = Ad::Showing;
    ++shows_;
}

void SimulatedMediation::createBanner(const std::string& adUnitId, BannerPosition position) {
    ++bannerCreations_;
    // A second creation for the same ad unit destroys the earlier strip, so a pointer from
    // banner() must not be kept across it.
    banners_[adUnitId] = std::make_unique<BannerStrip>(runtime(), position);
}

BannerStrip* SimulatedMediation::findBanner(const std::string& adUnitId, const char* operation) {
    const auto it = banners_.find(adUnitId);
    if (it != banners_.end()) return it->second.get();
    Log::debug(
        line(std::string(operation) + " ignored: no banner was created for ad unit " + adUnitId));
    return nullptr;
}

const BannerStrip* SimulatedMediation::banner(const std::string& adUnitId) const {
    const auto it = banners_.find(adUnitId);
    return it == banners_.end() ? nullptr : it->second.get();
}

void SimulatedMediation::setBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (BannerStrip* b = findBanner(adUnitId, "banner colour")) b->setBackgroundColor(color);
}

void SimulatedMediation::showBanner(const std::string& adUnitId) {
    if (BannerStrip* b = findBanner(adUnitId, "banner show")) b->setVisible(true);
}

void SimulatedMediation::hideBanner(const std::string& adUnitId) {
    if (BannerStrip* b = findBanner(adUnitId, "banner hide")) b->setVisible(false);
}

}  // namespace engine
