#pragma once
// The driving HUD of the drift pad, from a panel file (content/ui/drift_hud.json): the speed
// readout and the drift scorer's display. The file must hold the text widgets "SpeedText"
// (speed in km/h, written every frame), "DriftScoreText" (points of the open drift),
// "DriftFactorText" (its multiplier), "TotalDriftScoreText" (banked points) and
// "BankedPointsText" (the points of a drift as it is banked, popping up), and a widget
// "DriftScoreMenu", the drift display the scorer opens while a drift lasts.
#include <string_view>

namespace engine {
class Canvas;
}

namespace game {
class BankedPointsPopup;
class DriftManager;
class SpeedDisplay;
}  // namespace game

namespace scenes {

inline constexpr std::string_view driftHudFile = "ui/drift_hud.json";

struct DriftHud {
    engine::Canvas* canvas = nullptr;
    game::SpeedDisplay* speed = nullptr;
    game::BankedPointsPopup* bankedPoints = nullptr;
};

// Builds in the current runtime and wires the labels into `scorer`. A bad file, or one missing
// a widget above, is a ContentError and builds nothing.
DriftHud assembleDriftHud(game::DriftManager& scorer, std::string_view panelFile = driftHudFile);

}  // namespace scenes
