#pragma once
// The shipped video-ad service: a local simulation. It initialises after a delay, then loads
// every placement (a video with the fill rate's chance per attempt, one attempt per load
// delay). A shown video takes the full-screen overlay for the ad duration and then ends with
// the next configured result; closing it early reports Skipped. A placement is not ready while
// its video shows and loads again afterwards.
//
// A show while the placement is not ready, or while another full-screen ad shows, reports
// Failed; a configured Failed result ends the video at once.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/services/ServiceSettings.h"
#include "engine/services/ServiceSimulation.h"
#include "engine/services/VideoAdService.h"

namespace engine {

class SimulatedVideoAds : public VideoAdService, public ServiceSimulation {
public:
    SimulatedVideoAds(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay,
                      const VideoSimulation& settings, std::uint64_t seed);

    bool isInitialized() const override { return initializationDone(); }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady() const override;
    bool isReady(const std::string& placementId) const override;
    void show() override;
    void show(const std::string& placementId, ResultCallback onResult) override;

    // What tests read.
    VideoSimulation& settings() { return settings_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int initializeRequests() const { return initializeRequests_; }
    // Every show asked for, and those that played (or were to play and failed).
    int showRequests() const { return showRequests_; }
    int shows() const { return shows_; }

private:
    enum class Placement { Loading, Ready, Showing };

    void load(const std::string& placementId);
    void finishLoad(const std::string& placementId);
    // Hands the result over as the settings' test switches say: resultDeliveries times, each
    // resultDelayFrames frames after the first frame it could come.
    void report(const ResultCallback& onResult, ShowResult result);
    void deliverLate(int frames, std::function<void()> delivery);

    VideoSimulation settings_;
    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, Placement> placements_;
    std::size_t nextResult_ = 0;
    int initializeRequests_ = 0;
    int showRequests_ = 0;
    int shows_ = 0;
};

}  // namespace engine
