#include "scenes/DriftHud.h"

#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "game/level/DriftManager.h"
#include "game/level/SpeedDisplay.h"
#include "scenes/Panel.h"

namespace scenes {
namespace {

void require(const PanelFile& file, const char* name, bool text) {
    const WidgetSpec* w = file.find(name);
    if (!w) {
        throw engine::ContentError(file.file, "/widgets",
                                   std::string("a widget named \"") + name + "\", found none");
    }
    if (text && w->type != WidgetType::Text) {
        throw engine::ContentError(
            file.file, w->pointer + "/type",
            std::string("a text widget for \"") + name + "\", found " + widgetTypeName(w->type));
    }
}

engine::TextLabel* label(const Panel& panel, const char* name) {
    return panel.object(name)->getComponent<engine::TextLabel>();
}

}  // namespace

DriftHud assembleDriftHud(game::DriftManager& scorer, std::string_view panelFile) {
    const PanelFile file = PanelFile::load(panelFile);
    for (const char* name :
         {"SpeedText", "DriftScoreText", "DriftFactorText", "TotalDriftScoreText"})
        require(file, name, true);
    require(file, "DriftScoreMenu", false);

    DriftHud hud;
    engine::Runtime::current().assemble([&] {
        const Panel panel = assemblePanel(file);
        hud.canvas = panel.canvas;
        scorer.driftScoreMenu = *panel.object("DriftScoreMenu");
        scorer.driftScoreText = label(panel, "DriftScoreText");
        scorer.driftFactorText = label(panel, "DriftFactorText");
        scorer.totalDriftScoreText = label(panel, "TotalDriftScoreText");
        engine::SceneObject& speed = *panel.object("SpeedText");
        hud.speed = &speed.addComponent<game::SpeedDisplay>();
        hud.speed->label = speed.getComponent<engine::TextLabel>();
    });
    return hud;
}

}  // namespace scenes
