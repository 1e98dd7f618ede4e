#pragma once
// The video-ad service: initialised once with a game id, then placements (a default one and
// named ones) that are ready or not and show a video, reporting how it ended.
//
// Results are handed to the callback at the start of a frame, never from inside show().
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "Failed", "Skipped", "Finished".
std::string_view showResultName(ShowResult result);

class VideoAdService {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~VideoAdService() = default;

    // True once initialisation has completed (not while it is pending).
    virtual bool isInitialized() const = 0;
    // A second request, pending or done, is ignored.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;

    // The default placement, or a named one. A placement is not ready while its video shows.
    virtual bool isReady() const = 0;
    virtual bool isReady(const std::string& placementId) const = 0;

    // The default placement with nobody told how it ended, or a named one with a callback.
    virtual void show() = 0;
    virtual void show(const std::string& placementId, ResultCallback onResult) = 0;
};

}  // namespace engine
