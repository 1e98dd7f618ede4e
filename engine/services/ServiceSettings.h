#pragma once
// How the local simulations of the outside services behave: delays, fill rates, failures,
// the result of a shown video and whether the network is reachable. Read from
// content/services.json (or the file given with --services):
//
//   {
//     "reachable": true,                 // false: every load finds no ad
//     "mediation": {
//       "initializationDelay": 0.5,      // s
//       "fillRate": 1,                   // 0..1, chance that a load finds an interstitial
//       "loadDelay": 1,                  // s from a load request to its answer
//       "loadFailureCode": 204,          // error code of a load that finds nothing
//       "displayFailureRate": 0,         // 0..1, chance that showing a ready ad fails
//       "displayFailureCode": -23,       // error code of such a failure
//       "adDuration": 5                  // s an interstitial stays on screen
//     },
//     "video": {
//       "initializationDelay": 1,        // s
//       "fillRate": 1,                   // 0..1, chance that a placement loads a video
//       "loadDelay": 2,                  // s per load attempt of a placement
//       "result": "finished",            // or "skipped", "failed", or a list used in turn
//       "adDuration": 15,                // s a video plays before it ends by itself
//       "defaultPlacement": "video",
//       "placements": ["video", "rewardedVideo"],
//       "resultDeliveries": 1,           // times each result reaches the game (test switch)
//       "resultDelayFrames": 0           // frames each delivery comes late (test switch)
//     }
//   }
//
// Every member is optional; a missing one keeps the default shown above. Times count unscaled
// seconds, as a real ad does. Random choices come from the run's seed.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/VideoAdService.h"

namespace engine {

class ContentNode;

struct MediationSimulation {
    double initializationDelay = 0.5;  // s
    double fillRate = 1;               // 0..1
    double loadDelay = 1;              // s
    int loadFailureCode = 204;
    double displayFailureRate = 0;  // 0..1
    int displayFailureCode = -23;
    double adDuration = 5;  // s
};

struct VideoSimulation {
    double initializationDelay = 1;                         // s
    double fillRate = 1;                                    // 0..1
    double loadDelay = 2;                                   // s
    std::vector<ShowResult> results{ShowResult::Finished};  // used in turn, then from the start
    double adDuration = 15;                                 // s
    std::string defaultPlacement = "video";
    std::vector<std::string> placements{"video", "rewardedVideo"};
    // Test switches for callbacks as real networks deliver them: more than once, and frames
    // late (after the asking scene is gone, or into a pause).
    int resultDeliveries = 1;   // 1..10
    int resultDelayFrames = 0;  // frames, 0..3600
};

struct ServiceSettings {
    bool reachable = true;
    MediationSimulation mediation;
    VideoSimulation video;
};

// Throws ContentError naming the file, the JSON pointer and what was expected.
ServiceSettings loadServiceSettings(const std::filesystem::path& file);
ServiceSettings readServiceSettings(const ContentNode& root);

// content/services.json of the content directory.
inline constexpr const char* serviceSettingsFile = "services.json";

}  // namespace engine
