/*
 * Keeps every configured placement supplied with a video: initialisation starts a load for each, a
 * load that finds nothing starts the next, and a video that ended or failed to play starts
 * another, so the game has no load to ask for. Refusals and results alike go through report(),
 * which posts them to the queue instead of calling back from inside show().
 */
#include "engine/services/SimulatedVideoAds.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/services/AdOverlay.h"

namespace engine {

SimulatedVideoAds::SimulatedVideoAds(Runtime& runtime, ServiceQueue& queue, AdOverlay& overlay,
                                     const VideoSimulation& settings, std::uint64_t seed)
    : ServiceSimulation(runtime, queue, overlay, seed, "video ad service"), settings_(settings) {}

void SimulatedVideoAds::initialize(const std::string& gameId, bool testMode) {
    ++initializeRequests_;
    // Refused without becoming pending, so a later request with an id can still succeed. Once
    // initialisation is pending or done, an empty id is ignored like any other repeat.
    if (gameId.empty() && !initializationPending() && !initializationDone()) {
        Log::warning(line("initialisation refused: the game id is empty"));
        return;
    }
    const bool started = startInitialization(settings_.initializationDelay, [this] {
        // With the default delays a video is ready 1 + 2 = 3 s after initialize() at the earliest.
        for (const std::string& p : settings_.placements) load(p);
    });
    // An ignored request must not replace the id and mode of the accepted one.
    if (!started) return;
    gameId_ = gameId;
    testMode_ = testMode;
}

void SimulatedVideoAds::load(const std::string& placementId) {
    placements_[placementId] = Placement::Loading;
    post(settings_.loadDelay, "video load", [this, placementId] { finishLoad(placementId); });
}

void SimulatedVideoAds::finishLoad(const std::string& placementId) {
    const bool filled = random().chance(settings_.fillRate);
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
    // Each posting holds its own copy of the callback, since it runs after show() has returned. At
    // least one goes out, even with resultDeliveries at 0.
    for (int i = 0; i < std::max(1, settings_.resultDeliveries); ++i)
        deliverLate(settings_.resultDelayFrames, [onResult, result] { onResult(result); });
}

void SimulatedVideoAds::deliverLate(int frames, std::function<void()> delivery) {
    // A posting made while the queue drains waits for the next frame, so each hop is a frame.
    if (frames <= 0) return post(0, "video ad result", std::move(delivery));
    // With frames = 2 the first two postings only count down and the third delivers, two frames
    // later than with 0.
    post(0, "video ad result (late)", [this, frames, delivery = std::move(delivery)]() mutable {
        deliverLate(frames - 1, std::move(delivery));
    });
}

void SimulatedVideoAds::show(const std::string& placementId, ResultCallback onResult) {
    ++showRequests_;
    auto fail = [&](const std::string& why) {
        Log::debug(line("video " + placementId + " not shown: " + why));
        report(onResult, ShowResult::Failed);
    };
    if (!isReady(placementId)) return fail("it is not ready");
    if (overlay().showing()) return fail("another ad is on screen");
    ++shows_;
    // Refused shows do not get this far and use up no entry. With two results, plays 1, 2 and 3
    // take entries 0, 1 and 0.
    const ShowResult result = settings_.results.empty()
                                  ? ShowResult::Finished
                                  : settings_.results[nextResult_++ % settings_.results.size()];
    if (result == ShowResult::Failed) {
        load(placementId);
        return fail("the video failed to play");
    }
    const bool rewarded = placementId != settings_.defaultPlacement;
    const double endsAt = runtime().unscaledTime() + settings_.adDuration;
    overlay().show(rewarded ? "Rewarded video" : "Video ad", endsAt,
                   [this, placementId, onResult, result](bool closedEarly) {
                       load(placementId);
                       report(onResult, closedEarly ? ShowResult::Skipped : result);
                   });
    // Holds until the overlay's callback calls load(), so isReady() is false while the video
    // plays.
    placements_[placementId] = Placement::Showing;
}

}  // namespace engine
