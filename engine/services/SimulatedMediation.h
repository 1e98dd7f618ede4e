#pragma once
// The shipped mediation service: a local simulation. It initialises after a delay, answers a
// load after the load delay (an ad with the fill rate's chance, else the load failure code),
// shows a ready interstitial as the full-screen overlay (or fails to display it with the
// display failure rate's chance) and raises every event through the service queue.
//
// A load while one is pending or an ad is ready or showing is ignored; a show while nothing is
// ready, or while another full-screen ad shows, fails to display.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/BannerStrip.h"
#include "engine/services/MediationService.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/ServiceSimulation.h"

namespace engine {

class SimulatedMediation : public MediationService, public ServiceSimulation {
public:
    SimulatedMediation(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay,
                       const MediationSimulation& settings, std::uint64_t seed);
    ~SimulatedMediation() override;

    void setSdkKey(const std::string& key) override;
    void initializeSdk() override;
    void loadInterstitial(const std::string& adUnitId) override;
    bool isInterstitialReady(const std::string& adUnitId) const override;
    void showInterstitial(const std::string& adUnitId) override;
    void createBanner(const std::string& adUnitId, BannerPosition position) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;

    // What tests and scenario checks read.
    MediationSimulation& settings() { return settings_; }
    bool initialized() const { return initializationDone(); }
    const std::string& sdkKey() const { return sdkKey_; }
    // Game time (s) of every load request, in order.
    const std::vector<double>& loadRequestTimes() const { return loadRequests_; }
    int bannerCreations() const { return bannerCreations_; }
    int interstitialShows() const { return shows_; }
    // nullptr when no banner was created for the ad unit.
    const BannerStrip* banner(const std::string& adUnitId) const;

private:
    enum class Ad { None, Loading, Ready, Showing };

    void finishLoad(const std::string& adUnitId);
    BannerStrip* findBanner(const std::string& adUnitId, const char* operation);

    MediationSimulation settings_;
    std::string sdkKey_;
    std::map<std::string, Ad> interstitials_;
    std::map<std::string, std::unique_ptr<BannerStrip>> banners_;
    std::vector<double> loadRequests_;
    int bannerCreations_ = 0;
    int shows_ = 0;
};

}  // namespace engine
