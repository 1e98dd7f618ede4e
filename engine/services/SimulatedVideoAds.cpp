#include "engine/services/SimulatedVideoAds.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/ServiceQueue.h"

namespace engine {
namespace {

const std::string who = "video ad service: ";

}  // namespace

SimulatedVideoAds::SimulatedVideoAds(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay,
                                     const VideoSimulation& settings, std::uint64_t seed)
    : runtime_(&runtime), queue_(&queue), overlay_(&overlay), settings_(settings), random_(seed) {}

void SimulatedVideoAds::post(double delay, std::string what, std::function<void()> delivery) {
    queue_->post(runtime_->unscaledTime() + delay, std::move(what), std::move(delivery));
}

void SimulatedVideoAds::initialize(const std::string& gameId, bool testMode) {
    ++initializeRequests_;
    if (state_ != Init::None) {
        Log::debug(who + "initialisation ignored: it is already " +
                   (state_ == Init::Pending ? "under way" : "done"));
        return;
    }
    if (gameId.empty()) {
        Log::warning(who + "initialisation refused: the game id is empty");
        return;
    }
    state_ = Init::Pending;
    gameId_ = gameId;
    testMode_ = testMode;
    post(settings_.initializationDelay, "video ads initialised", [this] {
        state_ = Init::Done;
        for (const std::string& p : settings_.placements) load(p);
    });
}

void SimulatedVideoAds::load(const std::string& placementId) {
    placements_[placementId] = Placement::Loading;
    post(settings_.loadDelay, "video load", [this, placementId] { finishLoad(placementId); });
}

void SimulatedVideoAds::finishLoad(const std::string& placementId) {
    const bool filled = random_.chance(settings_.fillRate);
    if (filled && Application::internetReachability() != InternetReachability::NotReachable) {
        placements_[placementId] = Placement::Ready;
    } else {
        load(placementId);  // the service keeps trying, as a real one does
    }
}

bool SimulatedVideoAds::isReady() const {
    return isReady(settings_.defaultPlacement);
}

bool SimulatedVideoAds::isReady(const std::string& placementId) const {
    const auto it = placements_.find(placementId);
    return it != placements_.end() && it->second == Placement::Ready;
}

void SimulatedVideoAds::show() {
    show(settings_.defaultPlacement, {});
}

void SimulatedVideoAds::report(const ResultCallback& onResult, ShowResult result) {
    if (!onResult) return;
    post(0, "video ad result", [onResult, result] { onResult(result); });
}

void SimulatedVideoAds::show(const std::string& placementId, ResultCallback onResult) {
    ++showRequests_;
    auto fail = [&](const std::string& why) {
        Log::debug(who + "video " + placementId + " not shown: " + why);
        report(onResult, ShowResult::Failed);
    };
    if (!isReady(placementId)) return fail("it is not ready");
    if (overlay_->showing()) return fail("another ad is on screen");
    ++shows_;
    const ShowResult result = settings_.results.empty()
                                  ? ShowResult::Finished
                                  : settings_.results[nextResult_++ % settings_.results.size()];
    if (result == ShowResult::Failed) {
        load(placementId);
        return fail("the video failed to play");
    }
    const bool rewarded = placementId != settings_.defaultPlacement;
    const double endsAt = runtime_->unscaledTime() + settings_.adDuration;
    overlay_->show(rewarded ? "Rewarded video" : "Video ad", endsAt,
                   [this, placementId, onResult, result](bool closedEarly) {
                       load(placementId);
                       report(onResult, closedEarly ? ShowResult::Skipped : result);
                   });
    placements_[placementId] = Placement::Showing;
}

}  // namespace engine
