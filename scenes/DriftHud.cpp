/*
 * Builds the driving HUD from its panel file and connects it in both directions: the scorer gets
 * the menu and labels it writes to, and the banked points popup gets the scorer it watches. The
 * panel is checked first and built afterwards, so a missing widget throws while the scene is still
 * untouched.
 */
#include "scenes/DriftHud.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/level/BankedPointsPopup.h"
#include "game/level/DriftManager.h"
#include "game/level/SpeedDisplay.h"
#include "scenes/Panel.h"

namespace scenes {
DriftHud assembleDriftHud(game::DriftManager& scorer, std::string_view panelFile) {
    const PanelFile file = PanelFile::load(panelFile);
    // These names are looked up again below without a null check; a widget added there needs its
    // check here as well.
    for (const char* name : {"SpeedText", "DriftScoreText", "DriftFactorText",
                             "TotalDriftScoreText", "BankedPointsText"})
        file.require(name, WidgetType::Text);
    file.require("DriftScoreMenu");

    DriftHud hud;
    engine::Runtime::current().assemble([&] {
        const Panel panel = assemblePanel(file);
        hud.canvas = panel.canvas;
        scorer.driftScoreMenu = *panel.object("DriftScoreMenu");
        scorer.driftScoreText = panel.component<engine::TextLabel>("DriftScoreText");
        scorer.driftFactorText = panel.component<engine::TextLabel>("DriftFactorText");
        scorer.totalDriftScoreText = panel.component<engine::TextLabel>("TotalDriftScoreText");
        engine::SceneObject& speed = *panel.object("SpeedText");
        hud.speed = &speed.addComponent<game::SpeedDisplay>();
        // The display sits on the label's own object, so it finds its label there.
        hud.speed->label = speed.getComponent<engine::TextLabel>();
        // On the canvas, which stays active while the label it shows comes and goes.
        hud.bankedPoints = &hud.canvas->sceneObject().addComponent<game::BankedPointsPopup>();
        hud.bankedPoints->scorer = &scorer;
        hud.bankedPoints->label = panel.component<engine::TextLabel>("BankedPointsText");
    });
    return hud;
}

}  // namespace scenes
