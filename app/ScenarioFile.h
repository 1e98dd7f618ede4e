#pragma once
// Reads a scenario file: the scene a scripted run starts in and the steps it runs, frame by
// frame, at the run's frame rate (docs/scenarios.md has the whole format and the exit statuses).
//
//   { "scene": 8,                                     build index or name; default 0
//     "steps": [
//       { "set": { "store": { "TotalScore_": 5000, "tutorial": null } } },
//       { "tap": "PlayButton" },                      down one frame, up the next
//       { "hold": "GasButton", "for": 3 },            down for 3 s of frames, then up
//       { "hold": ["GasButton", "LeftButton"], "for": 2,
//         "during": [ { "tap": "HandbrakeButton", "after": 0.5 } ] },
//       { "drag": "SteeringWheel", "from": [215, 215], "to": [300, 215], "for": 0.5 },
//       { "key": "escape", "for": 0.1 },
//       { "wait": 1.5 },
//       { "autoplay": { "until": "level_end", "timeout": 300 } },   the waypoint driver plays
//       { "until": { "active": ["MissionWinPanel"] }, "timeout": 120 },
//       { "expect": { "store": { "TotalScore_": 10000, "BestScore_": { "min": 1 } },
//                     "active": ["MainMenu_"], "inactive": ["Garage"],
//                     "text": { "SpeedText": { "min": 30 }, "TotalScore_Complete": "5120" },
//                     "scene": 0, "analytics": { "contains": ["level_start"] } } }
//     ] }
//
// Times are seconds of unscaled frames at the run's rate; "for" defaults to one frame. Names
// are widget (scene object) names, resolved when the step runs. Points are canvas units on the
// 1280 × 720 reference, origin bottom left, y up. Store values take the type of the game's key
// table; null means absent. Any step may say "allowErrors": true and carry a "note".
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Scenario.h"
#include "app/ScenarioError.h"

namespace app {

class ScenarioFile {
public:
    static constexpr double longestSeconds = 86400;  // s: a wait, hold or timeout at most

    // Throws ScenarioError with the line and the reason for anything that is not a valid
    // scenario; `framesPerSecond` turns times into frames.
    static Scenario parse(std::string_view text, std::string fileName, double framesPerSecond);
    // The text of a scenario file; one that cannot be read is a ScenarioError on line 0.
    static std::string read(const std::filesystem::path& file);
};

}  // namespace app
