/*
 * Loads a panel file, builds its widgets and puts a KeyboardHint on the panel's root that points
 * at the hint widget.
 */
#include "scenes/KeyHint.h"

#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "game/vehicle/controls/KeyboardHint.h"
#include "scenes/Panel.h"

namespace scenes {

game::KeyboardHint& assembleKeyHint(std::string_view panelFile) {
    const PanelFile file = PanelFile::load(panelFile);
    // Tested before the assembly starts, so a file without the widget throws while nothing has
    // been built.
    if (!file.find("KeyHint"))
        throw engine::ContentError(file.file, "/widgets", "a widget named \"KeyHint\", found none");
    // Carries the component out of the lambda, which has to have run before the return
    // dereferences it.
    game::KeyboardHint* made = nullptr;
    engine::Runtime::current().assemble([&] {
        const Panel panel = assemblePanel(file);
        made = &panel.root->addComponent<game::KeyboardHint>();
        made->hint = *panel.object("KeyHint");
    });
    return *made;
}

}  // namespace scenes
